/*
 * Fills the host database with a chosen volume of orders and boxes over a fixed set of products.
 * Keys are a first number plus a loop counter, so the same arguments give the same rows, and a
 * second call would produce the same keys again. Products go in first, then each order with its
 * items, then the boxes. No transaction is opened here: unless the caller holds one, SQLite
 * commits each insert separately.
 */
#include "Data.h"

#include "Sql.h"

namespace kavro::hostdb {

namespace {

constexpr int kProducts = 10;
constexpr std::int64_t kFirstProduct = 101;
constexpr std::int64_t kFirstOrder = 100001;
constexpr std::int64_t kFirstItem = 1000001;
constexpr std::int64_t kFirstBox = 1000001;
constexpr std::int64_t kFirstBoxNumber = 10000001;
constexpr int kOrdersPerManifest = 10;

} // namespace

// With zero orders or boxes the matching loop is skipped, but the products are still written.
void writeBulkData(sqlite3* db, int orders, int boxes)
{
    {
        sql::Statement product(db, "insert into kavro_ven.produto (sequencial_produto, "
                                   "codigo_produto, descricao) values (?, ?, ?)");
        for (int p = 0; p < kProducts; ++p) {
            product.bind(1, kFirstProduct + p)
                .bind(2, std::to_string(9001 + p))
                .bind(3, "Produto de carga " + std::to_string(p + 1));
            product.run();
            product.reset();
        }
    }

    sql::Statement order(db, "insert into kavro_ven.pedido (sequencial_pedido, "
                             "sequencial_romaneio, codigo_empresa, situacao, codigo_cliente, "
                             "data_pedido) values (?, ?, 1, 'A', ?, '2026-03-02 08:00:00')");
    sql::Statement item(db, "insert into kavro_ven.item_pedido (sequencial_item_pedido, "
                            "sequencial_pedido, sequencial_produto, quantidade) "
                            "values (?, ?, ?, ?)");
    for (std::int64_t o = 0; o < orders; ++o) {
        const std::int64_t number = kFirstOrder + o;
        // Ten consecutive orders share a manifest and customers rotate through 101 to 103: o = 10
        // gives manifest 9001 and customer 102.
        order.bind(1, number).bind(2, 9000 + o / kOrdersPerManifest).bind(3, 101 + o % 3);
        order.run();
        order.reset();
        for (int p = 0; p < kProducts; ++p) {
            // Item keys run on across orders: o = 2, p = 3 gives 1000024. The quantity is at least
            // the number of boxes generated per product: 95 boxes give 10.
            item.bind(1, kFirstItem + o * kProducts + p)
                .bind(2, number)
                .bind(3, kFirstProduct + p)
                .bind(4, std::int64_t{boxes / kProducts + 1});
            item.run();
            item.reset();
        }
    }

    sql::Statement box(db, "insert into kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                           "codigo_almoxarifado, expedido, cancelado, peso, sequencial_produto, "
                           "data_impressa, tara_total) "
                           "values (?, ?, 10, 0, 0, ?, ?, '2026-03-01 06:00:00', 0.4)");
    for (std::int64_t b = 0; b < boxes; ++b) {
        // Weights cycle through 10.0 to 13.0 in steps of 0.5 while products cycle by ten: b = 9
        // weighs 11.0 and holds product 110.
        box.bind(1, kFirstBox + b)
            .bind(2, boxNumber(kFirstBoxNumber + b))
            .bind(3, 10.0 + static_cast<double>(b % 7) * 0.5)
            .bind(4, kFirstProduct + b % kProducts);
        box.run();
        box.reset();
    }
}

} // namespace kavro::hostdb
