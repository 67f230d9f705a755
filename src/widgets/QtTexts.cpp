/*
 * Puts into Ukrainian the texts, sizes and dates that Qt itself shows in its dialogs. One call
 * with the application object sets up two independent helpers, both owned by it. A translator
 * answers from a table of corrections first and from Qt's catalogue second, then goes over paper
 * names word by word. An event filter on the application waits for file dialogs to be shown and
 * lays a proxy over their file model, which rewrites two columns.
 */
#include "widgets/QtTexts.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <utility>

namespace {

// One correction. Context and source must both match exactly, which is why "OK" has a row for each
// context that shows it. The strings are UTF-8.
struct QtText
{
    const char *context;
    const char *source;
    const char *text;
};

// clang-format off
// Qt's texts that its Ukrainian catalogue lacks or keeps in English, as Qt 6.4
// shows them in the dialogs this program opens.
constexpr QtText kQtTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Тека"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    // The catalogue drops the space before the column's name ("ПоказатиРозмір").
    {"QFileDialog", "Show ", "Показати "},
    {"QPlatformTheme", "OK", "Гаразд"},
    {"QDialogButtonBox", "OK", "Гаразд"},
    {"QMessageBox", "OK", "Гаразд"},
    {"QPrintDialog", "OK", "Гаразд"},
    {"QPrintDialog", "Invalid Pages Definition", "Сторінки вказано неправильно"},
    {"QPrintDialog", "%1 does not follow the correct syntax. Please use ',' to separate ranges and "
                     "pages, '-' to define ranges and make sure ranges do not intersect with each other.",
                     "«%1» записано неправильно: сторінки й діапазони відокремлюйте комою, межі "
                     "діапазону — дефісом; діапазони не мають перетинатися."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Суперечливі параметри двостороннього друку"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
                     "Параметри двостороннього друку суперечать один одному. Виправити їх?"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Суперечливі параметри сторінки"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
                               "Параметри сторінки суперечать один одному. Виправити їх?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Суперечливі додаткові параметри"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
                               "Деякі додаткові параметри суперечать один одному. Виправити їх?"},
    {"QPrintPropertiesWidget", "Advanced", "Додатково"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
                               "Деякі параметри суперечать один одному. Виправте їх."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Двосторонній друк"},
    {"QPrintSettingsOutput", "Off", "Вимкнено"},
    {"QPrintSettingsOutput", "Long side binding", "Переплетення по довгому краю"},
    {"QPrintSettingsOutput", "Short side binding", "Переплетення по короткому краю"},
    {"QPrintSettingsOutput", "Pages", "Сторінки"},
    {"QPrintSettingsOutput", "Specify pages or ranges separated by commas. Ranges are specified by "
                             "two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
                             "Сторінки або діапазони через кому; діапазон — два числа через дефіс. "
                             "Наприклад, 3,5-7,9 друкує сторінки 3, 5, 6, 7 і 9."},
    {"QPageSetupWidget", "Inches (in)", "Дюйми (дюйм)"},
    {"QPageSetupWidget", "Points (pt)", "Пункти (пт)"},
    {"QPageSetupWidget", "pt", "пт"},
    {"QPageSize", "Postcard", "Листівка"},
    {"QPageSize", "Double Postcard", "Подвійна листівка"},
};

// The words of the paper names that describe the paper. The names of formats
// and standards (Letter, Legal, Executive, ANSI, JIS, DL ...) stay as printers
// and Qt's own Ukrainian catalogue write them.
constexpr std::pair<const char *, const char *> kPaperWords[] = {
    {"Envelope", "Конверт"},   {"Architect", "Архітектурний"}, {"Fan-fold", "Фальцований"},
    {"German", "німецький"},   {"Italian", "італійський"},     {"Personal", "особистий"},
    {"Invite", "запрошення"},  {"Extra", "збільшений"},        {"Plus", "плюс"},
    {"Small", "зменшений"},    {"Big", "великий"},             {"Super", "Супер"},
    {"You", "Йо"}, // Qt's spelling of the Japanese Yō 4 envelope
};
// clang-format on

QString PaperName(const QString &name)
{
    // Whole words are compared, case included, so "Envelope C5" becomes "Конверт C5" while a word
    // that merely contains a listed one stays as it is.
    QStringList words = name.split(u' ');
    for (QString &word : words) {
        for (const auto &[english, ukrainian] : kPaperWords) {
            if (word == QLatin1String(english))
                word = QString::fromUtf8(ukrainian);
        }
    }
    return words.join(u' ');
}

// Qt's catalogue, corrected where the table says so.
class QtCatalogue : public QTranslator
{
public:
    explicit QtCatalogue(QObject *parent) : QTranslator(parent) {}

    // Fills the inner translator, not this object. When it returns false the table still works,
    // and paper names are still built from their English source.
    bool Load()
    {
        return m_qt.load(QStringLiteral("qtbase_uk"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    QString translate(const char *context, const char *source, const char *disambiguation,
                      int n) const override
    {
        // The table goes first because it must also override texts the catalogue does have, such
        // as "Show ". The disambiguation and the count play no part in a match.
        for (const QtText &entry : kQtTexts) {
            if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, source) == 0)
                return QString::fromUtf8(entry.text);
        }
        const QString text = m_qt.translate(context, source, disambiguation, n);
        // A paper name missing from the catalogue comes back empty. Its English source is taken
        // instead, so that the descriptive words in it are still replaced.
        if (std::strcmp(context, "QPageSize") == 0)
            return PaperName(text.isEmpty() ? QString::fromUtf8(source) : text);
        // An empty text means "not found here": Qt then asks the next translator and at last shows
        // the source text.
        return text;
    }

    // The base class would answer true, since nothing is loaded into this object itself, and
    // installTranslator reports an empty translator as a failure.
    bool isEmpty() const override { return false; }

private:
    QTranslator m_qt;
};

QLocale Ukrainian()
{
    return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
}

// The file system model writes sizes and dates by QLocale::system().
class UkrainianFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only the displayed text of the size and date columns. Other roles and columns, and
    // a source that is not a file system model, pass through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr ||
            (index.column() != kSizeColumn && index.column() != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, not those of the proxy.
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDateColumn)
            return Ukrainian().toString(files->lastModified(source), QLocale::ShortFormat);
        // Folders get an empty size cell.
        if (files->isDir(source))
            return QString();
        const qint64 bytes = files->size(source);
        // One form for every count, as file managers write it ("9 байт").
        if (bytes < 1024)
            return QStringLiteral("%1 байт").arg(bytes);
        // The traditional format counts in steps of 1024, so 1023 bytes still take the branch
        // above and 1536 bytes show as 1,50 of the next unit.
        return Ukrainian().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    }

private:
    // Column positions fixed by QFileSystemModel: name, size, type, date, counted from 0.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// Every file dialog, ours and those Qt opens itself (the print dialog's file chooser).
class FileDialogWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees events before their receivers do, and the proxy is
    // in place before the dialog handles its own showing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QFileDialog *>(watched);
            // A dialog shown a second time already has its proxy, and one set by other code is
            // left alone. The dialog owns the new proxy.
            if (dialog != nullptr && dialog->proxyModel() == nullptr)
                dialog->setProxyModel(new UkrainianFileDetails(dialog));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool InstallQtTexts(QApplication &app)
{
    // Sets what a default-constructed QLocale gives. QLocale::system() is not affected, so the
    // file dialogs need the proxy as well.
    QLocale::setDefault(Ukrainian());
    auto *catalogue = new QtCatalogue(&app);
    const bool loaded = catalogue->Load();
    // Installed even when loading failed, for the sake of the table. Qt asks the translator
    // installed last first, so a later one would take precedence over this.
    QCoreApplication::installTranslator(catalogue);
    app.installEventFilter(new FileDialogWatcher(&app));
    // False means only that Qt's own catalogue was not loaded; everything else is in place by
    // then.
    return loaded;
}
