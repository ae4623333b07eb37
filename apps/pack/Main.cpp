/*
 * Reads the command line into Options, runs the packer and prints its report, or prints the error
 * and gives exit code 1.
 */
#include "base/Error.h"
#include "pack/Packer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
    Pack::Options options;
    std::vector<std::string> settings;
    // CLI11 takes an empty text as valid and any other as the error message.
    const auto hasValue = [](const std::string& text) {
        return text.find('=') == text.npos ? "expected NAME=VALUE" : "";
    };

    CLI::App app("Builds a package and a server tree from a game's content.", "qor-pack");
    app.add_option("description", options.description, "The JSON file that says what goes where")
        ->required()
        ->type_name("FILE");
    // Each --content takes a single folder, so the description may follow it without being read as
    // another one.
    app.add_option("--content", options.content, "A content folder; a later one's files win")
        ->required()
        ->allow_extra_args(false)
        ->type_name("DIR");
    app.add_option("--package", options.package, "Write the package here")->type_name("DIR");
    app.add_option("--server", options.server, "Add this release to the server's tree here")
        ->type_name("DIR");
    app.add_option("--sign-key", options.signKey, "Sign assemblies with this Ed25519 private key")
        ->type_name("FILE");
    app.add_option("--set", settings, "Add a setting to the package")
        ->check(hasValue)
        ->allow_extra_args(false)
        ->type_name("NAME=VALUE");
    CLI11_PARSE(app, argc, argv);

    // Splits at the first "=", so "URL=a=b" sets URL to "a=b"; of two settings with one name, the
    // later wins.
    for (const std::string& setting : settings)
        options.settings[setting.substr(0, setting.find('='))] = setting.substr(setting.find('=') + 1);
    try {
        for (const std::string& line : Pack::Run(options))
            fmt::print("{}\n", line);
        return 0;
    } catch (...) {
        fmt::print(stderr, "qor-pack: {}\n", Base::MessageOf());
        return 1;
    }
}
