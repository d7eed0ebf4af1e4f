/*
 * Fills a host database with fixed sample rows and supplies the CNPJ and box number formatters.
 * Rows go in through insertRows, which runs one prepared statement over a list of values.
 * writeReferenceData has to come before writeDemoData, whose orders and boxes refer to its
 * companies, customers and warehouses by number. Within the demo set, products, orders, items and
 * boxes must be there before SQL derives the shipment of order 1004 from them. That step calls
 * host functions, so the connection must have been prepared first.
 */
#include "Data.h"

#include "Sql.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace kavro::hostdb {

namespace {

using sql::Value;
using Row = std::vector<Value>;

// Values are matched to the ? marks by position alone, so each row must list them in the order of
// the statement's columns.
void insertRows(sqlite3* db, const char* statement, std::initializer_list<Row> rows)
{
    sql::Statement insert(db, statement);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            insert.bind(static_cast<int>(i + 1), row[i]);
        insert.run();
        // SQLite refuses new bindings on a statement that has run and has not been reset.
        insert.reset();
    }
}

// Fixes integer literals at 64 bits before they become a Value; weights such as 12.5 stand bare in
// the rows because they are already doubles.
Value n(std::int64_t v)
{
    return v;
}

// Makes a std::string first, so the Value is built from text and not from a pointer; v must not be
// null.
Value t(const char* v)
{
    return std::string(v);
}

const Value null = nullptr;

// The adjacent literals join into one unbroken line. It is the description of entry 5003 and names
// the same document, 000119, so the two have to change together.
std::string longDescription()
{
    return "Lançamento contábil sem contrapartida: a nota fiscal de entrada 000119 da série 1 "
           "gerou débito na conta 1.1.03.001 (Estoque de produtos acabados) sem o crédito "
           "correspondente em fornecedores, porque o fornecedor não tem conta contábil "
           "associada no cadastro. Associe a conta ao fornecedor em Cadastros > Fornecedores "
           "> Contabilização e processe de novo a contabilização do período; enquanto isso "
           "o balancete do mês fica desequilibrado.";
}

} // namespace

// Appends two check digits, the second computed over the first as well. base12 must be exactly 12
// digit characters, because weights are looked up by position: 12 in the first round, 13 in the
// second. For 112223330001 the first sum is 102, rest 3, digit 8; with that 8 included the second
// sum is 120, rest 10, digit 1, giving 11222333000181.
std::string cnpj(const std::string& base12)
{
    std::string digits = base12;
    for (int round = 0; round < 2; ++round) {
        static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static constexpr int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        const int* w = round == 0 ? w1 : w2;
        int sum = 0;
        for (std::size_t i = 0; i < digits.size(); ++i)
            sum += (digits[i] - '0') * w[i];
        // A rest of 0 or 1 would give 11 or 10, which is no single digit, so both become 0.
        const int rest = sum % 11;
        digits += static_cast<char>('0' + (rest < 2 ? 0 : 11 - rest));
    }
    return digits;
}

// Pads with zeros but does not cut: 123 becomes 000000000123, and a number of more than 12 digits
// keeps them all. Any long long fits the buffer.
std::string boxNumber(long long number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%012lld", number);
    return text;
}

void writeReferenceData(sqlite3* db)
{
    insertRows(db, "insert into kavro_fis.empresa (codigo_empresa, razao_social) values (?, ?)",
               {{n(1), t("Laticínios Serra Azul Ltda")}, {n(2), t("Frigorífico São Bento S.A.")}});
    insertRows(db,
               "insert into kavro_fin.cliente (codigo_cliente, razao_social, cidade, uf, ativo, "
               "cnpj) values (?, ?, ?, ?, ?, ?)",
               {{n(101), t("Supermercado Bom Preço Ltda"), t("Ribeirão Preto"), t("SP"), t("S"),
                 cnpj("112223330001")},
                {n(102), t("Mercearia Três Irmãos"), t("Uberlândia"), t("MG"), t("S"),
                 cnpj("445556660001")},
                {n(103), t("Distribuidora Paraná Alimentos"), t("Londrina"), t("PR"), t("S"),
                 cnpj("778889990001")},
                {n(104), t("Atacadão Goiás Ltda"), t("Anápolis"), t("GO"), t("N"),
                 cnpj("123456780001")},
                {n(105), t("Empório São Jorge"), t("Niterói"), t("RJ"), t("N"),
                 cnpj("876543210001")}});
    // The warehouse is what ties a box to a company, since box rows name none: 10 and 11 belong to
    // company 1, 20 to company 2.
    insertRows(db,
               "insert into kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, "
               "descricao) values (?, ?, ?)",
               {{n(10), n(1), t("Câmara fria")},
                {n(11), n(1), t("Expedição")},
                {n(20), n(2), t("Depósito central")}});
}

void writeDemoData(sqlite3* db)
{
    // Items and boxes refer to a product by the number in the first column, not by its text code.
    // Codes 1001 to 1003 look like order numbers below but are unrelated to them.
    insertRows(db,
               "insert into kavro_ven.produto (sequencial_produto, codigo_produto, descricao) "
               "values (?, ?, ?)",
               {{n(1), t("1001"), t("Queijo minas frescal 500 g")},
                {n(2), t("1002"), t("Manteiga com sal 200 g")},
                {n(3), t("1003"), t("Iogurte natural 170 g")},
                {n(4), t("2001"), t("Linguiça toscana 5 kg")}});

    // Order 1001 is the only one with a null sequencial_romaneio, and 1007 the only one of company
    // 2.
    insertRows(db,
               "insert into kavro_ven.pedido (sequencial_pedido, sequencial_romaneio, "
               "codigo_empresa, situacao, codigo_cliente, data_pedido) values (?, ?, ?, ?, ?, ?)",
               {{n(1000), n(500), n(1), t("A"), n(101), t("2026-03-02 08:15:00")},
                {n(1001), null, n(1), t("A"), n(102), t("2026-03-02 09:40:00")},
                {n(1002), n(501), n(1), t("E"), n(103), t("2026-03-03 10:05:00")},
                {n(1003), n(502), n(1), t("C"), n(101), t("2026-03-03 11:30:00")},
                {n(1004), n(503), n(1), t("F"), n(102), t("2026-02-27 14:00:00")},
                {n(1005), n(504), n(1), t("X"), n(103), t("2026-03-04 07:50:00")},
                {n(1006), n(505), n(1), t("A"), n(101), t("2026-03-04 16:20:00")},
                {n(1007), n(506), n(2), t("A"), n(104), t("2026-03-05 08:00:00")}});

    // Order 1006 holds product 1 in two items of 2 each. Order 1004 must keep a single item per
    // product: the shipment below joins boxes to items by product, so a second item for product 1
    // would write box 000000100007 twice.
    insertRows(db,
               "insert into kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, "
               "sequencial_produto, quantidade) values (?, ?, ?, ?)",
               {{n(1), n(1000), n(1), n(4)},
                {n(2), n(1000), n(2), n(4)},
                {n(3), n(1001), n(1), n(2)},
                {n(4), n(1002), n(2), n(3)},
                {n(5), n(1003), n(3), n(5)},
                {n(6), n(1004), n(3), n(2)},
                {n(12), n(1004), n(1), n(1)},
                {n(7), n(1005), n(1), n(2)},
                {n(8), n(1006), n(1), n(2)},
                {n(9), n(1006), n(1), n(2)},
                {n(10), n(1006), n(2), n(1)},
                {n(11), n(1007), n(4), n(1)}});

    // Boxes: id, number, warehouse, shipped, cancelled, net weight, product, label date, tare.
    const char* insertBox =
        "insert into kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, codigo_almoxarifado, "
        "expedido, cancelado, peso, sequencial_produto, data_impressa, tara_total) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Order 1000 asks for 4 of product 1 and 4 of product 2, and boxes 1 to 4 and 5 to 8 are just
    // that many. Boxes 12 to 14 cover order 1004: two of product 3 and one of product 1. They go
    // in with expedido 0 like the rest, and the shipment insert below changes that through the
    // trigger.
    insertRows(db, insertBox,
               {// In stock for order 1000 (products 1001 and 1002).
                {n(1), t("000000100001"), n(10), n(0), n(0), 12.5, n(1), t("2026-03-01 06:10:00"), 0.45},
                {n(2), t("000000100002"), n(10), n(0), n(0), 12.35, n(1), t("2026-03-01 06:11:00"), 0.45},
                {n(3), t("000000100003"), n(10), n(0), n(0), 12.6, n(1), t("2026-03-01 06:12:00"), 0.45},
                {n(4), t("000000100004"), n(10), n(0), n(0), 12.4, n(1), t("2026-03-01 06:13:00"), 0.45},
                {n(5), t("000000200001"), n(11), n(0), n(0), 8.0, n(2), t("2026-03-01 07:00:00"), 0.3},
                {n(6), t("000000200002"), n(11), n(0), n(0), 8.1, n(2), t("2026-03-01 07:01:00"), 0.3},
                {n(7), t("000000200003"), n(11), n(0), n(0), 7.95, n(2), t("2026-03-01 07:02:00"), 0.3},
                // Its leading zeros matter: "123" is not this box at the box check.
                {n(8), t("000000000123"), n(11), n(0), n(0), 8.05, n(2), t("2026-03-01 07:03:00"), 0.3},
                // Cancelled.
                {n(9), t("000000100005"), n(10), n(0), n(1), 12.45, n(1), t("2026-03-01 06:14:00"), 0.45},
                // In a warehouse of company 2.
                {n(10), t("000000100006"), n(20), n(0), n(0), 12.55, n(1), t("2026-03-01 06:15:00"), 0.45},
                // A product that order 1000 does not hold.
                {n(11), t("000000300001"), n(10), n(0), n(0), 5.1, n(3), t("2026-02-26 05:30:00"), 0.2},
                // Shipped with order 1004 below.
                {n(12), t("000000300002"), n(10), n(0), n(0), 5.2, n(3), t("2026-02-26 05:31:00"), 0.2},
                {n(13), t("000000300003"), n(10), n(0), n(0), 5.15, n(3), t("2026-02-26 05:32:00"), 0.2},
                {n(14), t("000000100007"), n(10), n(0), n(0), 12.3, n(1), t("2026-02-26 05:33:00"), 0.45},
                // Company 2's order 1007.
                {n(15), t("000000400001"), n(20), n(0), n(0), 5.0, n(4), t("2026-03-04 06:00:00"), 0.25}});

    // Order 1004 (invoiced) was shipped: its rows go in as a shipment would write them, so the
    // host's trigger marks the boxes shipped and the package brings the items up to date.
    sql::exec(db, R"(
        insert into kavro_ven.item_pedido_lote
            (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa,
             data_producao, sequencial_produto, quantidade, data_movimentacao,
             codigo_almoxarifado, nome_terminal, tara)
        select "kavro_ven.sq_item_pedido_lote.nextval"(), i.sequencial_item_pedido,
               l.numero_caixa, l.peso, l.numero_caixa, l.data_impressa, l.sequencial_produto,
               1, '2026-02-28 10:00:00', l.codigo_almoxarifado, 'Importacao Expedicao',
               l.tara_total
          from kavro_pcp.lote_entrada l
          join kavro_ven.item_pedido i
            on i.sequencial_produto = l.sequencial_produto and i.sequencial_pedido = 1004
         where l.numero_caixa in ('000000300002', '000000300003', '000000100007')
         order by l.id_lote_entrada;
        select "kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido"(sequencial_item_pedido)
          from kavro_ven.item_pedido where sequencial_pedido = 1004;
    )");

    const std::string longText = longDescription();
    // Entries 5001 to 5004 belong to company 1, 7001 and 7002 to company 2. They are not in date
    // order: 5003 is a day earlier than the rows before it.
    insertRows(db,
               "insert into kavro_fis.inconsistencia_pendente (codigo_empresa, data, chave, "
               "especie, documento, descricao_erro) values (?, ?, ?, ?, ?, ?)",
               {{n(1), t("2026-03-02 00:00:00"), n(5001), t("NF-e"), t("000123"),
                 t("Conta contábil de receita não configurada para o CFOP 5102.")},
                {n(1), t("2026-03-02 00:00:00"), n(5002), t("Duplicata"), t("DP-4471"),
                 t("Histórico padrão 312 inexistente no plano de contas.")},
                {n(1), t("2026-03-01 00:00:00"), n(5003), t("NF-e entrada"), t("000119"),
                 Value(longText)},
                {n(2), t("2026-03-02 00:00:00"), n(7001), t("Conhecimento de frete"), t("CT-88"),
                 t("Centro de custo obrigatório não informado.")},
                {n(2), t("2026-03-03 00:00:00"), n(7002), t("Baixa de título"), t("TIT-9912"),
                 t("Conta de juros recebidos não configurada para o banco 341.")},
                {n(1), t("2026-03-02 00:00:00"), n(5004), t("Baixa de título"), t("TIT-9907"),
                 t("Período contábil de 03/2026 fechado.")}});
}

} // namespace kavro::hostdb
