/*
 * Holds the rules that tie boxes, shipping records and order items together, each as a query that
 * returns one row per breach, so no rows means the rule holds. An entry without a third text runs
 * the same SQL on SQLite and on the server, and must keep to syntax both accept.
 */
#include "Verify.h"

namespace kavro::hostdb {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<ShippingInvariant>& shippingInvariants()
{
    // In the sequence rule, SQLite's last_value is the last number used: with 10, a highest record
    // of 11 is a breach. On the server is_called decides the next number: with 10 it is 11 when
    // true and 10 when false, and a record at or above it is a breach. An empty table has a null
    // maximum and yields no row. In the totals rule an item without records is compared with 0,
    // and weights may differ by up to 0.0005.
    static const std::vector<ShippingInvariant> invariants = {
        {"caixa marcada como expedida sem registro em kavro_ven.item_pedido_lote",
         "select 'caixa ' || l.numero_caixa from kavro_pcp.lote_entrada l where l.expedido = 1 and not exists "
         "(select 1 from kavro_ven.item_pedido_lote i where i.numero_caixa = l.numero_caixa) order by 1"},
        {"registro em kavro_ven.item_pedido_lote de caixa não marcada como expedida",
         "select 'registro ' || i.id_item_pedido_lote || ', caixa ' || coalesce(i.numero_caixa, '(nenhuma)') "
         "from kavro_ven.item_pedido_lote i where not exists (select 1 from kavro_pcp.lote_entrada l "
         "where l.numero_caixa = i.numero_caixa and l.expedido = 1) order by i.id_item_pedido_lote"},
        {"registro em kavro_ven.item_pedido_lote de item de pedido que não existe",
         "select 'registro ' || l.id_item_pedido_lote || ', item ' || l.sequencial_item_pedido "
         "from kavro_ven.item_pedido_lote l where not exists (select 1 from kavro_ven.item_pedido i "
         "where i.sequencial_item_pedido = l.sequencial_item_pedido) order by l.id_item_pedido_lote"},
        {"caixa expedida mais de uma vez",
         "select 'caixa ' || numero_caixa || ' em ' || count(*) || ' registros' from kavro_ven.item_pedido_lote "
         "where numero_caixa is not null group by numero_caixa having count(*) > 1 order by numero_caixa"},
        {"sequência SQ_ITEM_PEDIDO_LOTE atrás dos registros (o próximo registro repetiria um número)",
         "select 'último valor ' || s.last_value || ', maior registro ' || m.maior from kavro_ven.host_sequence s, "
         "(select max(id_item_pedido_lote) maior from kavro_ven.item_pedido_lote) m "
         "where upper(s.name) = 'SQ_ITEM_PEDIDO_LOTE' and m.maior > s.last_value",
         "select 'último valor ' || s.last_value || ', maior registro ' || m.maior from kavro_ven.sq_item_pedido_lote s, "
         "(select max(id_item_pedido_lote) maior from kavro_ven.item_pedido_lote) m "
         "where m.maior >= case when s.is_called then s.last_value + 1 else s.last_value end"},
        {"totais expedidos do item diferentes dos seus registros",
         "select 'item ' || p.sequencial_item_pedido || ': quantidade_expedida ' || p.quantidade_expedida || ' para ' "
         "|| coalesce(l.caixas, 0) || ' registros, peso_expedido ' || p.peso_expedido || ' para ' || coalesce(l.peso, 0) "
         "from kavro_ven.item_pedido p left join (select sequencial_item_pedido, count(*) caixas, "
         "coalesce(sum(peso), 0) peso from kavro_ven.item_pedido_lote group by sequencial_item_pedido) l "
         "on l.sequencial_item_pedido = p.sequencial_item_pedido "
         "where p.quantidade_expedida <> coalesce(l.caixas, 0) or abs(p.peso_expedido - coalesce(l.peso, 0)) > 0.0005 "
         "order by p.sequencial_item_pedido"},
    };
    return invariants;
}

} // namespace kavro::hostdb
