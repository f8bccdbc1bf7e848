#pragma once

#include "common/db/Dialect.h"
#include "common/db/Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>

namespace shop {

class Connection;

// What is about to reach the database: the kind ("execute", "query",
// "procedure", "begin", "commit", "rollback") and the statement or procedure name.
// An observer may throw to make the step fail, which is how tests break a save
// at a chosen step.
using StatementObserver = std::function<void(const QString &kind, const QString &text)>;

// A stored procedure of the embedded database, run as code on the caller's connection.
using EmbeddedProcedure = std::function<void(Connection &, const QVariantList &)>;

// The module's one database connection (gadocon): a SQLite file or a PostgreSQL
// server. Statements are written in the suite's dialect and translated here;
// values always go in as bound parameters ('?' placeholders, in order).
// Every failure is raised as a ModuleError.
class Connection {
public:
    Connection(); // an unopened connection: every statement fails
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // A SQLite file path, or postgresql://user:password@host:port/database
    // (?host=/socket/dir and ?schema=name are understood as well).
    static std::shared_ptr<Connection> open(const QString &location);
    static bool isServerLocation(const QString &location);

    bool isOpen() const;
    Backend backend() const { return m_backend; }
    const Dialect &dialect() const;
    const QString &location() const { return m_location; }
    QString sourceName() const;

    void beginTrans();
    void commitTrans();
    void rollbackTrans(); // never throws; a connection already outside a transaction is left alone
    bool inTransaction() const { return m_inTransaction; }

    int execute(const QString &statement, const QVariantList &values = {});
    Recordset query(const QString &statement, const QVariantList &values = {});
    // The same, for a statement run again and again with other values: it is prepared
    // once on this connection and kept until the connection goes.
    Recordset queryPrepared(const QString &statement, const QVariantList &values = {});
    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString &statement, const QVariantList &values = {});
    // Parameters by position after the return value.
    void callProcedure(const QString &name, const QVariantList &parameters);
    // Runs statements that take no values and are not translated (schema work).
    void executeRaw(const QString &statement);

    void setObserver(StatementObserver observer) { m_observer = std::move(observer); }
    // A procedure of an embedded database, callable on this connection (the schema
    // setup installs the suite's procedures).
    void installEmbeddedProcedure(const QString &name, EmbeddedProcedure procedure);

    QSqlDatabase database() const;

private:
    void requireOpen() const;
    void notify(const QString &kind, const QString &text) const;
    Recordset readAll(class QSqlQuery &q) const;
    [[noreturn]] void fail(const QString &what, const class QSqlError &error) const;

    QString m_name;
    QString m_location;
    Backend m_backend = Backend::None;
    std::unique_ptr<Dialect> m_dialect;
    bool m_inTransaction = false;
    StatementObserver m_observer;
    QHash<QString, EmbeddedProcedure> m_procedures;
    QHash<QString, std::shared_ptr<class QSqlQuery>> m_prepared;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace shop
