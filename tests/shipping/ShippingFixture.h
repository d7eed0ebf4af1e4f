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
        exec("delete from kavro.clausula_in");
        for (const QString& line : lines) {
            QString quoted = line;
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            exec("insert into kavro.clausula_in (caracter) values ('" + quoted.toStdString() + "')");
        }
    }

    QString one(const std::string& sql) const
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }

    // What a shipment or a reversal changes, to show that a failed one changed nothing.
    QStringList snapshot() const
    {
        return column("select group_concat(id_item_pedido_lote || ':' || numero_caixa, ',') from "
                      "(select * from kavro_ven.item_pedido_lote order by 1)")
               + column("select group_concat(numero_caixa || '=' || expedido, ',') from "
                        "(select * from kavro_pcp.lote_entrada order by 1)")
               + column("select group_concat(sequencial_item_pedido || ':' || quantidade_expedida || '/' || peso_expedido, ',') "
                        "from (select * from kavro_ven.item_pedido order by 1)")
               + column("select last_value from kavro_ven.host_sequence")
               + column("select group_concat(coalesce(caracter, '') || '|' || coalesce(numero, '') || '|' || coalesce(chave, ''), ',') "
                        "from kavro.clausula_in");
    }

    db::Database database{QStringLiteral("Data_Base")};
};

} // namespace kavro::test

