#include "cli/TCliOptions.h"

namespace {

struct TCommandRule {
    const char* Name;
    bool NeedsPackage;
    bool TakesPort;  // --port and --baud
    bool TakesDump;  // --dump and --strict
};

constexpr TCommandRule CommandRules[] = {
    {"update", true, true, false},  {"firmware", true, true, false}, {"info", false, true, false},
    {"check", true, false, true},   {"ports", false, false, false},
};

const TCommandRule* FindRule(const QString& name)
{
    for (const TCommandRule& rule : CommandRules)
        if (name == QLatin1String(rule.Name)) return &rule;
    return nullptr;
}

}  // namespace

bool ParseCliOptions(const QStringList& arguments, TCliOptions& options, QString* error)
{
    options = TCliOptions();
    QStringList positional;
    QStringList usedOptions;  // as written, to check them against the command
    bool quiet = false, verbose = false, optionsEnded = false;

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value for the options that take a value.
        QString name = arg, value;
        bool inlineValue = false;
        const int eq = arg.indexOf(QLatin1Char('='));
        if (arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            inlineValue = true;
        }
        const bool takesValue = name == QLatin1String("--port") || name == QLatin1String("--baud") ||
                                name == QLatin1String("--dump");
        if (takesValue && !inlineValue) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("option '%1' needs a value").arg(name);
                return false;
            }
            value = arguments.at(++i);
        } else if (!takesValue && inlineValue) {
            *error = QStringLiteral("option '%1' takes no value").arg(name);
            return false;
        }

        if (name == QLatin1String("--port")) {
            if (value.isEmpty()) {
                *error = QStringLiteral("option '--port' needs a port name");
                return false;
            }
            options.Port = value;
        } else if (name == QLatin1String("--baud")) {
            bool ok = false;
            const int baud = value.toInt(&ok);
            if (!ok || baud <= 0) {
                *error = QStringLiteral("'--baud' needs a positive number of bits per second, not '%1'").arg(value);
                return false;
            }
            options.Baud = baud;
        } else if (name == QLatin1String("--dump")) {
            if (value.isEmpty()) {
                *error = QStringLiteral("option '--dump' needs a folder");
                return false;
            }
            options.DumpDir = value;
        } else if (name == QLatin1String("--strict")) {
            options.Strict = true;
        } else if (name == QLatin1String("-q") || name == QLatin1String("--quiet")) {
            quiet = true;
        } else if (name == QLatin1String("-v") || name == QLatin1String("--verbose")) {
            verbose = true;
        } else if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            options.Help = true;
        } else if (name == QLatin1String("--version")) {
            options.Version = true;
        } else {
            *error = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        }
        usedOptions << name;
    }

    if (quiet && verbose) {
        *error = QStringLiteral("'-q' and '-v' cannot be used together");
        return false;
    }
    options.Level = quiet ? TConsoleView::Quiet : verbose ? TConsoleView::Verbose : TConsoleView::Normal;
    if (options.Help || options.Version) return true;

    if (positional.isEmpty()) {
        *error = QStringLiteral("no command given");
        return false;
    }
    options.Command = positional.takeFirst();
    const TCommandRule* rule = FindRule(options.Command);
    if (!rule) {
        *error = QStringLiteral("unknown command '%1'").arg(options.Command);
        return false;
    }
    if (rule->NeedsPackage) {
        if (positional.isEmpty()) {
            *error = QStringLiteral("'%1' needs a package file").arg(options.Command);
            return false;
        }
        options.Package = positional.takeFirst();
    }
    if (!positional.isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(positional.first());
        return false;
    }
    for (const QString& name : usedOptions) {
        const bool portOption = name == QLatin1String("--port") || name == QLatin1String("--baud");
        const bool checkOption = name == QLatin1String("--dump") || name == QLatin1String("--strict");
        if ((portOption && !rule->TakesPort) || (checkOption && !rule->TakesDump)) {
            *error = QStringLiteral("option '%1' does not apply to '%2'").arg(name, options.Command);
            return false;
        }
    }
    return true;
}

QString CliHelpText()
{
    return QStringLiteral(
        "Usage: talyn COMMAND [ARGUMENTS] [OPTIONS]\n"
        "\n"
        "Updates the firmware and the media data of a Talyn device on a serial line.\n"
        "The device is found by itself: every serial port of the system is tried\n"
        "unless --port names one. Log lines go to standard output, errors to\n"
        "standard error.\n"
        "\n"
        "Commands:\n"
        "  update PACKAGE     write the package's firmware, then its media data\n"
        "  firmware PACKAGE   write only the package's firmware\n"
        "  info               show the device's software version and date\n"
        "  check PACKAGE      read the package and every image in it (no device needed)\n"
        "  ports              list the serial ports the search tries, in order\n"
        "\n"
        "Options:\n"
        "  --port PORT        use this port only: a name (ttyUSB0, COM3) or a path\n"
        "                     (/dev/pts/7); update, firmware, info\n"
        "  --baud N           line speed in bits per second (default 1000000)\n"
        "  --dump DIR         check: write each image that passed to DIR/SECTION.bin\n"
        "  --strict           check: a warning fails the check\n"
        "  -q, --quiet        print only errors and the final line\n"
        "  -v, --verbose      also tell on standard error each port the search\n"
        "                     passed over, and why\n"
        "  -h, --help         show this help\n"
        "  --version          show the version\n"
        "\n"
        "While blocks or pages are written, a progress bar is drawn on standard error\n"
        "when it is a terminal. Ctrl+C stops a running command and releases the\n"
        "device; a second Ctrl+C quits at once.\n"
        "\n"
        "Exit status: 0 success, 1 failure, 2 usage error.\n"
        "\n"
        "Examples:\n"
        "  talyn ports\n"
        "  talyn info --port ttyUSB0\n"
        "  talyn update firmware.fwp\n"
        "  talyn update firmware.fwp --port /dev/ttyUSB0 -v\n"
        "  talyn firmware firmware.fwp --port COM3 --baud 115200\n"
        "  talyn check firmware.fwp --dump images/\n");
}
