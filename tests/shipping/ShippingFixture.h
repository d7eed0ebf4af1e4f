#pragma once
// A demo host database with "Data_Base" attached to the host's connection, as after DBSync.

#include "session/HostDbFixture.h"

#include "platform/db/Database.h"

namespace kavro::test {

class ShippingFixture : public HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        database.attach(&handle);
    }

    // The selection table as the box check leaves it.
    void select(const QStringList& lines) const
    {
        const std::string table = hostDb->selectionTable();
        exec("delete from " + table);
        for (const QString& line : lines) {
            QString quoted = line;
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            exec("insert into " + table + " (caracter) values ('" + quoted.toStdString() + "')");
        }
    }

    QString one(const std::string& sql) const
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }

    // The selection table's rows in the order they were written.
    QStringList selectionRows(const std::string& expression, const std::string& condition = "1 = 1") const
    {
        return column("select " + expression + " from " + hostDb->selectionTable() + " where " + condition + " order by "
                      + hostDb->writtenOrder());
    }

    // What a shipment or a reversal changes, to show that a failed one changed nothing. The key
    // sequence is apart (sequenceState()): on a server, as on Oracle, a value drawn by a
    // transaction that is undone is not given back.
    QStringList snapshot() const
    {
        return column("select id_item_pedido_lote || ':' || numero_caixa from kavro_ven.item_pedido_lote order by 1")
               + column("select numero_caixa || '=' || expedido from kavro_pcp.lote_entrada order by id_lote_entrada")
               + column("select sequencial_item_pedido || ':' || quantidade_expedida || '/' || peso_expedido "
                        "from kavro_ven.item_pedido order by 1")
               + selectionRows("coalesce(caracter, '') || '|' || coalesce(cast(numero as varchar(20)), '') || '|' || "
                               "coalesce(cast(chave as varchar(20)), '')");
    }

    db::Database database{QStringLiteral("Data_Base")};
};

} // namespace kavro::test
