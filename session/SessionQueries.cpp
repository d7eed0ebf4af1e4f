/*
 * Runs the module's small session queries. Each function opens its own query on the shared alias,
 * loads its SQL by name through sessionStatement and converts the field it needs.
 */
#include "SessionQueries.h"

#include "SqlTexts.h"
#include "platform/core/Convert.h"
#include "platform/db/Query.h"

namespace kavro::session {

QString LerParametrosSessao()
{
    static const QString marker = QStringLiteral("*BDE*");
    QString text;
    {
        // The inner block destroys the reading query before the delete below runs on the same
        // connection.
        db::Query read(dataBase());
        read.setStatement(sessionStatement("LerParametrosSessao"));
        read.open();
        for (read.first(); !read.eof(); read.next()) {
            QString name = read.fieldByName("name").asString();
            // The marker is cut out wherever it stands: "*BDE*USER NAME" becomes "USER NAME".
            name.remove(marker, Qt::CaseSensitive);
            text += name + QLatin1Char('=') + read.fieldByName("c_value").asString() + QStringLiteral("\r\n");
        }
    }
    db::Query erase(dataBase());
    erase.setStatement(sessionStatement("ApagarParametrosSessao"));
    erase.execSQL();
    return text;
}

QString ObterNomeEmpresa(double codigo)
{
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    db::Query query(dataBase());
    query.setStatement(sessionStatement("ObterNomeEmpresa"));
    query.setParam("empresa", codigo);
    query.open();
    // Accented letters keep their case: "São Paulo" becomes "SãO PAULO".
    return asciiUpper(query.fieldByName("NOME").asString());
}

int ObterEmpresaAtual()
{
    db::Query query(dataBase());
    query.setStatement(sessionStatement("ObterEmpresaAtual"));
    query.open();
    return query.fieldByName("EMPRESA").asInteger();
}

QDateTime ObterDataHoraServidor()
{
    db::Query query(dataBase());
    query.setStatement(sessionStatement("ObterDataHoraServidor"));
    query.open();
    return query.fieldByName("Data").asDateTime();
}

} // namespace kavro::session
