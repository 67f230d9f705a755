# Debian package of the installed tree.
