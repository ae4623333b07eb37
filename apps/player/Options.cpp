/*
 * Declares the command line to CLI11, binding each option to a field of one local struct, so that
 * an absent option leaves the field's default. A caller gets a parsed value or does not get
 * control back.
 */
#include "Options.h"

#include "Network.h"

#include <CLI/CLI.hpp>

#include <map>

namespace Player {

Options Options::Parse(int argc, char** argv) {
    Options options;
    CLI::App app("Runs a Qor package.", "qor-player");
    app.add_option("--package", options.package, "The package's folder")->required()->type_name("DIR");
    app.add_option("--data", options.data, "The persistent data folder; made when missing")
        ->required()
        ->type_name("DIR");
    app.add_flag("--headless", options.headless, "Open no window");
    app.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG image")
        ->type_name("FILE");
    // Built from Network::Names(), so a name added there is accepted here as well. The transformer
    // turns the name into its enumerator.
    std::map<std::string, Engine::Reachability> networks;
    for (const auto& [name, reachability] : Network::Names())
        networks.emplace(name, reachability);
    app.add_option("--reachability", options.reachability,
                   "The network that the device reports: wifi, mobile or offline; the console command "
                   "\"reachability\" changes it")
        ->transform(CLI::CheckedTransformer(networks))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast) // a restart adds the network it was on
        ->default_str(std::string(Network::NameOf(options.reachability)));
    app.add_flag("--unpaced", options.unpaced, "Run frames as fast as possible, not 60 a second");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for `--help` too. `exit` prints the help or the error and returns the
        // matching code, 0 for help.
        std::exit(app.exit(error));
    }
    return options;
}

} // namespace Player
