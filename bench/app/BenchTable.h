#pragma once

// Runs the in-process benchmarks and the child measurements and prints one
// Markdown table on the standard output, progress on the standard error.
// Needs the application object and SetupApplication done.
int RunBenchTable();
