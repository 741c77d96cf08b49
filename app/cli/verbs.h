#pragma once

#include <optional>

#include "app/cli/commandline.h"

// Every verb of the command line that runs without a window: one table of verbs, each with its
// name, its arguments, what it needs to run and the function that runs it. The functions say in
// Dutch what they did or what is wrong and return the process's exit code.
namespace Verbs {
// What a verb needs before it runs.
enum class Needs {
    Nothing,  // --help, --version, wrong arguments: not even Qt's application
    Core,     // the history or the school's server: a QCoreApplication
    Fonts,    // a PDF: a QGuiApplication on the offscreen platform, for the fonts
};

// The exit codes every verb keeps to.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int RefusedArguments = 2;

struct Verb {
    CommandLine::Action action;
    const char* name;       // as typed, for the table in the README and the tests
    const char* arguments;  // what it takes, as --help shows it
    Needs needs;
    int (*run)(const CommandLine&);
};

// The table, in the order --help lists the verbs.
const Verb* table();
int tableSize();
// The verb of an action; nullptr for Play, which opens the game's window.
const Verb* of(CommandLine::Action action);
// Runs the verb the command line asks for; nothing when the game should start.
std::optional<int> run(const CommandLine& commandLine, int& argc, char* argv[]);
}  // namespace Verbs
