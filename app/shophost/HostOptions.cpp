#include "HostOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace {

struct CommandLine {
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("SQLite file path or postgresql://user:password@host:port/db URL."),
                                QStringLiteral("path-or-url")};
    QCommandLineOption shop{QStringLiteral("shop"), QStringLiteral("Shop id (default 1)."), QStringLiteral("id")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("User id (default 1)."), QStringLiteral("id")};
    QCommandLineOption company{QStringLiteral("company"), QStringLiteral("Company id (default 1)."), QStringLiteral("id")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("Process date as YYYY-MM-DD (default today)."),
                            QStringLiteral("date")};
    QCommandLineOption type{QStringLiteral("type"), QStringLiteral("Transaction type code (default P)."),
                            QStringLiteral("code")};
    QCommandLineOption title{QStringLiteral("title"), QStringLiteral("Title of the message boxes."),
                             QStringLiteral("text")};
    QCommandLineOption resetDemo{QStringLiteral("reset-demo"), QStringLiteral("Recreate the demo data before starting.")};
    QCommandLineOption check{QStringLiteral("check"), QStringLiteral("Check the login and exit without opening windows.")};
    QCommandLineOption print{QStringLiteral("print"), QStringLiteral("Write the text printout of a return and exit."),
                             QStringLiteral("number")};
    QCommandLineOption report{QStringLiteral("report"), QStringLiteral("Write the report of a return as PDF and exit."),
                              QStringLiteral("number")};
    QCommandLineOption output{QStringLiteral("output"), QStringLiteral("File for --print or --report."),
                              QStringLiteral("path")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(QStringLiteral("Shop purchase returns: logs a user into a shop and opens the register."));
        parser.addOptions({database, shop, user, company, date, type, title, resetDemo, check, print, report, output, help});
    }
};

std::optional<int> positiveId(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

QString defaultDatabasePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("shopreturns/demo.db"));
}

QString hostUsage()
{
    return QStringLiteral(
        "Usage: shophost [options]\n"
        "Logs a user into a shop and opens the purchase-return register.\n\n"
        "  --database <path-or-url>  SQLite file, or postgresql://user:password@host:port/db\n"
        "                            (default: %1; created with demo data when new)\n"
        "  --shop <id>               shop id (default 1)\n"
        "  --user <id>               user id (default 1)\n"
        "  --company <id>            company id (default 1)\n"
        "  --date <YYYY-MM-DD>       process date (default today)\n"
        "  --type <code>             transaction type code (default P)\n"
        "  --title <text>            title of the message boxes\n"
        "  --reset-demo              recreate the demo data first\n"
        "  --check                   check the database and the login, then exit\n"
        "  --print <number>          write the text printout of the shop's return <number>\n"
        "                            to --output <path> or to standard output, then exit\n"
        "  --report <number>         write the report of the return as PDF to --output <file.pdf>\n"
        "  -h, --help                show this help\n").arg(defaultDatabasePath());
}

std::optional<HostOptions> parseHostOptions(const QStringList &arguments, QString &error)
{
    QCommandLineParser parser;
    const CommandLine cli;
    cli.addTo(parser);
    if (!parser.parse(QStringList{QStringLiteral("shophost")} + arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    HostOptions options;
    options.help = parser.isSet(cli.help);
    options.database = parser.isSet(cli.database) ? parser.value(cli.database) : defaultDatabasePath();
    options.resetDemo = parser.isSet(cli.resetDemo);
    options.checkOnly = parser.isSet(cli.check);
    const std::pair<const QCommandLineOption *, int *> ids[] = {
        {&cli.shop, &options.shopId}, {&cli.user, &options.userId}, {&cli.company, &options.companyId}};
    for (const auto &[option, target] : ids) {
        if (!parser.isSet(*option))
            continue;
        const auto id = positiveId(parser.value(*option));
        if (!id) {
            error = QStringLiteral("--%1 needs a whole number above 0, not \"%2\".")
                        .arg(option->names().constFirst(), parser.value(*option));
            return std::nullopt;
        }
        *target = *id;
    }
    options.processDate = QDate::currentDate();
    if (parser.isSet(cli.date)) {
        options.processDate = QDate::fromString(parser.value(cli.date).trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!options.processDate.isValid()) {
            error = QStringLiteral("--date needs a date as YYYY-MM-DD, not \"%1\".").arg(parser.value(cli.date));
            return std::nullopt;
        }
    }
    if (parser.isSet(cli.type))
        options.transType = parser.value(cli.type).trimmed().toUpper();
    if (parser.isSet(cli.title))
        options.title = parser.value(cli.title);
    options.printNumber = parser.value(cli.print).trimmed();
    options.reportNumber = parser.value(cli.report).trimmed();
    options.output = parser.value(cli.output);
    if (parser.isSet(cli.print) && parser.isSet(cli.report)) {
        error = QStringLiteral("--print and --report cannot be asked for at once.");
        return std::nullopt;
    }
    if ((parser.isSet(cli.print) && options.printNumber.isEmpty()) || (parser.isSet(cli.report) && options.reportNumber.isEmpty())) {
        error = QStringLiteral("--print and --report need the number of a return, such as PR1.");
        return std::nullopt;
    }
    if (parser.isSet(cli.report) && options.output.isEmpty()) {
        error = QStringLiteral("--report needs --output <file.pdf>.");
        return std::nullopt;
    }
    if (parser.isSet(cli.output) && !parser.isSet(cli.print) && !parser.isSet(cli.report)) {
        error = QStringLiteral("--output goes with --print or --report.");
        return std::nullopt;
    }
    return options;
}
