// The game's entry point: parses the command line, sets up the engine and runs the loop,
// windowed or headless.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "app/Launch.h"

int main(int argc, char** argv) {
  tagalong::LaunchOptions options;
  CLI::App cli{"Tagalong - an arcade crowd game"};
  tagalong::AddLaunchFlags(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return tagalong::Run(options);
}
