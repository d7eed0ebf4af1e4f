/*
 * Checks the SQL of the shipping import screen twice over: as text, line by line against fixed
 * Oracle copies, and as behaviour, by running it on a prepared database. A test takes a statement
 * by name through query(), binds its parameters and opens it, or hands a whole block to run(),
 * which turns a database error into a string to compare. The effects are then read back with the
 * fixture's own helpers, so a wrong result cannot hide behind the query object that produced it.
 * The expected keys, counts and weights rest on the fixture's starting rows, such as three boxes
 * already shipped for order 1004, and change with them.
 */
#include "ShippingFixture.h"

#include "framework/errors/ErrorsSql.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParser.h"
#include "platform/db/TextList.h"
#include "screens/shipping_import/ShippingStatements.h"
#include "session/SqlTexts.h"

#include <QDir>
#include <QStringList>

using namespace kavro;
using shipping::shippingStatement;

namespace {

QStringList lines(const char* text)
{
    // split keeps empty pieces, so a newline at either end of a raw string would add an empty line
    // and break the comparison. That is why the SQL texts here start right after the opening
    // parenthesis and end right before the closing one.
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

// The shipment block as it has always been sent: 74 lines.
const char* const kExpedirOriginal = R"sql(begin
for reg in (
select l.id_lote_entrada
,l.codigo_almoxarifado
,l.peso
,l.numero_caixa
,l.sequencial_produto
,l.data_impressa
,1 quantidade
,l.tara_total
,(select ip.sequencial_item_pedido
from kavro_ven.item_pedido ip
,kavro_ven.pedido p
where ip.sequencial_pedido = p.sequencial_pedido
and ip.sequencial_produto = l.sequencial_produto
and ip.sequencial_pedido = :sequencial_pedido
) sequencial_item_pedido
,count(*) over() quantidade_etiquetas
,(select count(*) from kavro.clausula_in) quantidade_importada
,p.codigo_produto
,p.descricao
from kavro_pcp.lote_entrada l
,kavro.clausula_in c
,kavro_ven.produto p
where lpad(TRIM(c.caracter),12,'0') = l.numero_caixa
and l.expedido = 0
and l.cancelado = 0
and l.sequencial_produto = p.sequencial_produto
) loop
if reg.quantidade_importada <> reg.quantidade_etiquetas then
RAISE_APPLICATION_ERROR(-20001,'ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!');
end if;
if reg.sequencial_item_pedido is null then
RAISE_APPLICATION_ERROR(-20001,'ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO '||REG.CODIGO_PRODUTO||' - '||REG.DESCRICAO||'!');
end if;
insert into kavro_ven.item_pedido_lote
( id_item_pedido_lote
,sequencial_item_pedido
,id_lote
,peso
,numero_caixa
,data_producao
,sequencial_produto
,quantidade
,data_movimentacao
,codigo_almoxarifado
,nome_terminal
,tara
)values
(kavro_ven.sq_item_pedido_lote.nextval
,reg.sequencial_item_pedido
,reg.numero_caixa
,reg.peso
,reg.numero_caixa
,reg.data_impressa
,reg.sequencial_produto
,reg.quantidade
,sysdate
,reg.codigo_almoxarifado
,'Importacao Expedicao'
,reg.tara_total
);
insert into kavro.clausula_in c
(numero
,chave
)values
(reg.sequencial_item_pedido
,2);
end loop;
for reg2 in (select distinct numero from kavro.clausula_in c where c.chave = 2) loop
kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido(reg2.numero);
end loop;
commit;
end;)sql";

// Raised inside the cursor loop when the selection has more or fewer rows than the join found.
// Oracle puts the "ORA-20001: " in front of the text given to RAISE_APPLICATION_ERROR, so the
// expected strings carry it too.
const QString kQuantidade = QStringLiteral("ORA-20001: ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!");
// Comes from the check after the loop. The loop's own checks cannot report this case, because a
// cursor without rows never enters the loop body.
const QString kNenhuma = QStringLiteral("ORA-20001: ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!");
// Oracle's own error rather than one the block raises: the subselect for sequencial_item_pedido
// must give one value, and gives two when the order has two items of the same product.
const QString kDoisItens = QStringLiteral("ORA-01427: single-row subquery returns more than one row");

// Holds the two ways the tests reach a statement: query() for those that return rows or only have
// their text compared, run() for blocks whose outcome is success or one error message.
class ShippingStatements : public test::OnEachBackend<test::ShippingFixture> {
protected:
    // Gives the caller a new query with no parameters bound. The same name picks the statement and
    // labels the query object, so it has to be a name that shippingStatement knows.
    std::unique_ptr<db::Query> query(const char* name)
    {
        auto q = std::make_unique<db::Query>(shipping::dataBase());
        q->setObjectName(QLatin1StringView(name));
        q->setStatement(shippingStatement(name));
        return q;
    }

    // Runs a block for an order; returns the database's message, empty on success.
    QString run(const char* name, const QString& pedido)
    {
        // A fresh query for each run means that no parameter or open cursor of an earlier run can
        // affect this one. The order goes in as text, although other tests bind the same parameter
        // as a number.
        auto q = query(name);
        q->setParam(QStringLiteral("sequencial_pedido"), pedido);
        // Only database errors become a return value. Any other exception leaves run() and fails
        // the test, so a fault in the calling code is not mistaken for a refused shipment.
        try {
            q->execSQL();
        } catch (const db::EDatabaseError& e) {
            return e.message();
        }
        // Callers compare this with "" to assert success, and on a failure the comparison prints
        // the database's message.
        return {};
    }
};

} // namespace

KAVRO_ON_EACH_BACKEND(ShippingStatements);

TEST_P(ShippingStatements, OracleTextsAreTheLinesTheModuleHasAlwaysSent)
{
    // Each text must match exactly, down to the double space in "+  sum(ipl.tara)" and the mixed
    // case of Pkg_Item_Pedido_Lote. The same Oracle text is expected whatever backend the test
    // runs on, so sql() has to return the Oracle form and not the one sent to the current
    // database.
    const std::vector<std::pair<const char*, const char*>> golden = {
        {"Q_Pedido", R"sql(select p.sequencial_romaneio
,p.codigo_empresa
,p.situacao
,c.codigo_cliente
,c.razao_social
,c.cidade
,c.uf
,case when p.situacao = 'A' then 'Aprovado'
when p.situacao = 'E' then 'Pendente de Aprovação'
when p.situacao = 'C' then 'Cancelado'
when p.situacao = 'F' then 'Faturado'
end Descricao_situacao
from kavro_ven.pedido p
,kavro_fin.cliente c
where p.sequencial_pedido = :sequencial_pedido
and c.codigo_cliente = p.codigo_cliente)sql"},
        {"Q_ValidaEtiqueta", R"sql(select a.codigo_empresa
from kavro_pcp.lote_entrada l
,kavro_mat.almoxarifado a
where l.codigo_almoxarifado = a.codigo_almoxarifado
and l.numero_caixa = :numero_caixa
and l.expedido = 0
and l.cancelado = 0)sql"},
        {"Q_InsereCodigoBarra", R"sql(select caracter numero_caixa
from kavro.clausula_in c)sql"},
        {"Q_InsereCodigoBarra_Insert", R"sql(insert into kavro.clausula_in
(caracter)
values
(:numero_caixa))sql"},
        {"Q_Expedicao", R"sql(select pr.codigo_produto
,pr.descricao
,count(*) caixas
,sum(ipl.peso) peso_liquido
,sum(ipl.tara) tara
,sum(ipl.peso) +  sum(ipl.tara) peso_bruto
from kavro_ven.item_pedido i
,kavro_ven.item_pedido_lote ipl
,kavro_ven.produto pr
where ipl.sequencial_item_pedido = i.sequencial_item_pedido
and pr.sequencial_produto = i.sequencial_produto
and i.sequencial_pedido = :sequencial_pedido
group by pr.codigo_produto
,pr.descricao)sql"},
        {"Q_Estornar", R"sql(begin
for reg in (select ipl.*
from kavro_ven.item_pedido_lote ipl
,kavro_ven.item_pedido ip
where ipl.sequencial_item_pedido = ip.sequencial_item_pedido
and ip.sequencial_pedido = :sequencial_pedido) loop
delete from kavro_ven.item_pedido_lote ipp
where ipp.id_item_pedido_lote = reg.id_item_pedido_lote;
end loop;
for reg in (select ip.sequencial_item_pedido
from kavro_ven.item_pedido ip
where ip.sequencial_pedido = :sequencial_pedido) loop
kavro_ven.Pkg_Item_Pedido_Lote.atualiza_item_pedido(reg.sequencial_item_pedido);
end loop;
commit;
end;)sql"},
        {"LimpaClausulaIn", "delete from kavro.clausula_in"},
    };
    for (const auto& [name, text] : golden)
        EXPECT_EQ(query(name)->sql(), lines(text)) << name;
}

TEST_P(ShippingStatements, ShipmentBlockIsTheOriginalPlusTheEmptyShipmentCheck)
{
    // Starts from the 74 original lines and applies the added ones as edits, which leaves the
    // difference between the two blocks readable here. Six insertions give 80 lines.
    QStringList expected = lines(kExpedirOriginal);
    // a counter of the cursor's rows, and the error when it stayed at zero
    expected.insert(0, QStringLiteral("declare"));
    // Goes in after "declare" at index 0, so "begin" moves from index 0 to 2 and every later line
    // moves down by two as well.
    expected.insert(1, QStringLiteral("v_etiquetas number := 0;"));
    // indexOf matches a whole line, so ") loop" finds the head of the cursor loop and not the "for
    // reg2" line, which only ends that way. The head is now at index 30 and the increment lands at
    // 31, ahead of both checks in the loop.
    expected.insert(expected.indexOf(QStringLiteral(") loop")) + 1, QStringLiteral("v_etiquetas := v_etiquetas + 1;"));
    // Looked up only after the earlier insertions, since those move the line from index 69 to 72.
    // An index taken before them would put the check in the middle of the loop.
    const qsizetype afterLoop = expected.indexOf(QStringLiteral("for reg2 in (select distinct numero from kavro.clausula_in c where c.chave = 2) loop"));
    // The three lines go in at the same index, last one first, because each insertion pushes the
    // previous one down. They end up at 72 to 74 as if, raise, end if, with the "for reg2" line at
    // 75.
    expected.insert(afterLoop, QStringLiteral("end if;"));
    expected.insert(afterLoop, QStringLiteral("RAISE_APPLICATION_ERROR(-20001,'ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!');"));
    expected.insert(afterLoop, QStringLiteral("if v_etiquetas = 0 then"));
    EXPECT_EQ(query("Q_expedir")->sql(), expected);
}

// Every statement of the module, in the form the database gets, runs there: a query opens, a
// block runs or fails with the host's own application error. Nothing of it stays.
TEST_P(ShippingStatements, EveryStatementOfTheModuleRunsOnTheDatabase)
{
    // Pairs each resource folder with the function that loads statements from it. The names come
    // from the folder listing, so a new .sql file is run without being added here, while a new
    // folder needs its own entry.
    const std::vector<std::pair<QString, db::Statement (*)(const char*)>> folders = {
        {":/kavro_session/sql", session::sessionStatement},
        {":/kavro_framework_errors/sql", errors::errorsStatement},
        {":/kavro_screens_shipping_import/sql", shippingStatement},
    };
    int count = 0;
    for (const auto& [folder, load] : folders) {
        for (const QString& file : QDir(folder).entryList({"*.sql"}, QDir::Files)) {
            // Drops the four characters of ".sql", so "Q_expedir.sql" is loaded as "Q_expedir".
            const QByteArray name = file.chopped(4).toUtf8();
            const db::Statement text = load(name.constData());
            // The form for the current backend, not the Oracle text that sql() returns. Parameter
            // names are parsed from this form, so the ones bound are those the database will
            // really see.
            const QString sent = text.textFor(hostDb->dialect());
            auto q = std::make_unique<db::Query>(shipping::dataBase());
            q->setObjectName(QLatin1StringView(name));
            q->setStatement(text);
            // "1000" can be read as a number or as text and is also an existing order, so one
            // value serves parameters of either kind.
            for (const QString& param : db::parseSql(sent).names)
                q->setParam(param, QStringLiteral("1000"));
            // Overwrites the general "1000" for the one statement that needs a real role and its
            // password.
            if (name == "SetRole") {
                q->setParam("role_name", "KAVRO_USER");
                q->setParam("role_password", QString::fromStdString(test::kRolePassword));
            }
            // Opened before and rolled back after each statement, also when it fails, so that one
            // statement's changes do not become the next one's starting data.
            exec("begin");
            try {
                // The first word decides: a text starting with select is opened as a cursor, and
                // everything else, such as a block starting with begin or declare, is executed.
                if (sent.trimmed().startsWith("select", Qt::CaseInsensitive))
                    q->open();
                else
                    q->execSQL();
            } catch (const db::EDatabaseError& e) {
                // An application error means that the block was understood and got as far as its
                // own checks, as Q_expedir does on an empty selection. Any other error, such as
                // bad syntax or an unknown table, fails the test.
                EXPECT_TRUE(e.message().startsWith("ORA-20001:")) << name.constData() << ": " << e.message().toStdString();
            }
            exec("rollback");
            ++count;
        }
    }
    // Listing a folder that does not exist gives an empty list and no error, so without a lower
    // limit the loops could pass having run nothing.
    EXPECT_GE(count, 20);
}

TEST_P(ShippingStatements, OrderHeaderDescribesTheFourKnownStatusesOnly)
{
    struct Case {
        double pedido;
        QString situacao, descricao, romaneio;
    };
    // Order 1001 has no romaneio and 1005 has a status that the case expression does not list.
    // Both give a null, which asString returns as "". Order 9999 has to stay last, because the
    // check after the loop reads the query as that case left it.
    const std::vector<Case> cases = {
        {1000, "A", "Aprovado", "500"},
        {1001, "A", "Aprovado", ""},
        {1002, "E", "Pendente de Aprovação", "501"},
        {1003, "C", "Cancelado", "502"},
        {1004, "F", "Faturado", "503"},
        {1005, "X", "", "504"},
        {9999, "", "", ""}, // no order: no row, every column empty
    };
    // One query serves all the cases and is closed before each new parameter, so every open runs
    // again with the new order number.
    auto q = query("Q_Pedido");
    for (const Case& c : cases) {
        q->close();
        q->setParam(QStringLiteral("sequencial_pedido"), c.pedido);
        q->open();
        EXPECT_EQ(q->fieldByName("situacao").asString(), c.situacao) << c.pedido;
        EXPECT_EQ(q->fieldByName("Descricao_situacao").asString(), c.descricao) << c.pedido;
        EXPECT_EQ(q->fieldByName("sequencial_romaneio").asString(), c.romaneio) << c.pedido;
    }
    // Still on order 9999, which gave no row: a number read from an empty result is 0, not an
    // error. A caller who must tell a missing order from a stored 0 has to test for the row
    // itself.
    EXPECT_EQ(q->fieldByName("codigo_empresa").asInteger(), 0);
}

TEST_P(ShippingStatements, BoxCheckFindsAvailableBoxesByTheExactNumber)
{
    // The numbers are compared as stored, in 12 characters. "123" finds nothing although box
    // 000000000123 exists, because this statement has no lpad.
    const std::vector<std::pair<QString, QString>> cases = {
        {"000000100001", "1"},
        {"000000000123", "1"},
        {"123", "<none>"},          // not zero-filled here, unlike the shipment block
        {"000000100005", "<none>"}, // cancelled
        {"000000300002", "<none>"}, // shipped
        {"000000100006", "2"},      // in company 2's warehouse
        {"", "<none>"},
    };
    auto q = query("Q_ValidaEtiqueta");
    for (const auto& [caixa, empresa] : cases) {
        q->close();
        q->setParam(QStringLiteral("numero_caixa"), caixa);
        q->open();
        EXPECT_EQ(q->isEmpty() ? QStringLiteral("<none>") : q->fieldByName("codigo_empresa").asString(), empresa) << caixa.toStdString();
    }
}

// The batch check: one row per available box of the list, with its place in the list, the
// company that holds it, its product and its weights.
TEST_P(ShippingStatements, BatchBoxCheckDescribesEachAvailableBoxByItsPlaceInTheList)
{
    // Places count from 1 over the whole list, found or not. The second and fifth entries give no
    // row, so the expected places are 1, 3, 4 and 6, and a caller can trace each row back to its
    // line.
    const QStringList caixas{"000000100001", "123", "000000300001", "000000100006", "000000300002", "000000200001"};
    // The views point into the strings of caixas without copying them, so the list must stay alive
    // and unchanged until jsonTextArray has built its text.
    const std::vector<QStringView> views(caixas.begin(), caixas.end());
    auto q = query("Q_ValidaEtiquetas");
    // The whole list travels as one JSON text in one parameter, so the statement stays the same
    // however many boxes are checked.
    q->setParam(QStringLiteral("caixas"), db::jsonTextArray(views));
    q->open();
    QStringList rows;
    for (q->first(); !q->eof(); q->next())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(q->fieldByName("ordem").asInteger())
                    .arg(q->fieldByName("codigo_empresa").asInteger())
                    .arg(q->fieldByName("sequencial_produto").asInteger())
                    .arg(q->fieldByName("peso").asFloat(), 0, 'f', 2)
                    .arg(q->fieldByName("tara_total").asFloat(), 0, 'f', 2);
    // Puts the rows in a fixed order, so the test does not depend on the order the database
    // returns. Sorting as text works here because the places have one digit; with ten or more,
    // "10" would come before "2".
    rows.sort();
    // "123" is no box number as stored, and 000000300002 is shipped
    EXPECT_EQ(rows, (QStringList{"1 1 1 12.50 0.45", "3 1 3 5.10 0.20", "4 2 1 12.55 0.45", "6 1 2 8.00 0.30"}));
}

// The order's items by product: what each asks for and what was shipped against it.
TEST_P(ShippingStatements, OrderItemsSumTheBoxesAskedForAndShippedByProduct)
{
    // Each row reads product, code, description, boxes asked for, boxes shipped. Order 1006 has
    // two items of product 1001 and still gives one row for it, with their quantities summed to 4.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"1000", {"1 1001 Queijo minas frescal 500 g 4 0", "2 1002 Manteiga com sal 200 g 4 0"}},
        {"1004", {"1 1001 Queijo minas frescal 500 g 1 1", "3 1003 Iogurte natural 170 g 2 2"}},
        {"1006", {"1 1001 Queijo minas frescal 500 g 4 0", "2 1002 Manteiga com sal 200 g 1 0"}}, // two items of 1001
        {"9999", {}},
    };
    auto q = query("Q_ItensPedido");
    for (const auto& [pedido, expected] : cases) {
        q->close();
        q->setParam(QStringLiteral("sequencial_pedido"), pedido.toDouble());
        q->open();
        // Compared without sorting, unlike the batch check, so the order of the rows, by rising
        // product number, is part of what is tested.
        QStringList rows;
        for (q->first(); !q->eof(); q->next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q->fieldByName("sequencial_produto").asInteger())
                        .arg(q->fieldByName("codigo_produto").asString(), q->fieldByName("descricao").asString())
                        .arg(q->fieldByName("quantidade").asInteger())
                        .arg(q->fieldByName("caixas_expedidas").asInteger());
        EXPECT_EQ(rows, expected) << pedido.toStdString();
    }
}

TEST_P(ShippingStatements, SelectionRowsAreWrittenAtOnceAsRead)
{
    auto q = query("Q_InsereCodigoBarra");
    // The select renames caracter to numero_caixa, the same name as the insert's parameter. That
    // shared name is how the value of a new record reaches the insert.
    q->setInsertStatement(shippingStatement("Q_InsereCodigoBarra_Insert"));
    q->open();
    q->appendRecord({{QStringLiteral("numero_caixa"), QStringLiteral("  000000100001 ")}});
    EXPECT_EQ(column("select '[' || caracter || ']' from " + hostDb->selectionTable()), QStringList{"[  000000100001 ]"});
    // Reopening makes the query read the table again, so the row that follows comes from the
    // database and not from what appendRecord may have kept. A count of 1 also shows that it was
    // written once.
    q->close();
    q->open();
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("numero_caixa").asString(), QStringLiteral("  000000100001 "));
}

TEST_P(ShippingStatements, ShipmentRecordsOneRowPerBoxAgainstItsItemAndRefreshesTheItems)
{
    // Fixes the database's clock, because the block writes sysdate into data_movimentacao and the
    // rows below are compared to the second.
    hostDb->setHostSetting("clock_fixed", "2026-03-05 14:30:00");
    // blanks around, a number without its leading zeros, one with a digit too many: all match
    // once trimmed and filled or cut to 12 characters
    select({"000000100001", "  000000200001 ", "123", "0000001000029"});
    // "123" is filled to 000000000123, while the 13 characters of "0000001000029" are cut to the
    // first 12, 000000100002. All four lines match a box, so the count check compares 4 with 4 and
    // passes.
    ASSERT_EQ(run("Q_expedir", "1000"), "");

    // The fixture already holds keys 1 to 3, so the new rows start at 4 and follow the order of
    // the selection. The block writes the box number to both id_lote and numero_caixa, which is
    // why it appears twice in each row.
    EXPECT_EQ(column("select id_item_pedido_lote || '|' || sequencial_item_pedido || '|' || id_lote || '|' || peso || '|' "
                     "|| numero_caixa || '|' || data_producao || '|' || sequencial_produto || '|' || quantidade || '|' "
                     "|| data_movimentacao || '|' || codigo_almoxarifado || '|' || nome_terminal || '|' || tara "
                     "from kavro_ven.item_pedido_lote where id_item_pedido_lote > 3 order by id_item_pedido_lote"),
              (QStringList{
                  "4|1|000000100001|12.5|000000100001|2026-03-01 06:10:00|1|1|2026-03-05 14:30:00|10|Importacao Expedicao|0.45",
                  "5|2|000000200001|8|000000200001|2026-03-01 07:00:00|2|1|2026-03-05 14:30:00|11|Importacao Expedicao|0.3",
                  "6|2|000000000123|8.05|000000000123|2026-03-01 07:03:00|2|1|2026-03-05 14:30:00|11|Importacao Expedicao|0.3",
                  "7|1|000000100002|12.35|000000100002|2026-03-01 06:11:00|1|1|2026-03-05 14:30:00|10|Importacao Expedicao|0.45",
              }));
    // the selection rows of the boxes' items, the items brought up to date, the boxes shipped
    EXPECT_EQ(selectionRows("numero", "chave = 2"), (QStringList{"1", "2", "2", "1"}));
    // Boxes and net weight for each item: 12.5 + 12.35 = 24.85 for item 1 and 8 + 8.05 = 16.05 for
    // item 2.
    EXPECT_EQ(column("select quantidade_expedida || '/' || peso_expedido from kavro_ven.item_pedido "
                     "where sequencial_pedido = 1000 order by sequencial_item_pedido"),
              (QStringList{"2/24.85", "2/16.05"}));
    // The text of the block never updates lote_entrada, so this covers what the database itself
    // does when shipped rows are recorded.
    EXPECT_EQ(one("select count(*) from kavro_pcp.lote_entrada where expedido = 1 and numero_caixa in "
                  "('000000100001', '000000100002', '000000200001', '000000000123')"),
              "4");
    EXPECT_EQ(hostDb->committedColumn("select count(*) from kavro_ven.item_pedido_lote"), QStringList{"7"})
        << "committed: another session sees it";
}

TEST_P(ShippingStatements, AFailingShipmentNamesTheFirstFailedCheckAndRecordsNothing)
{
    struct Case {
        const char* what;
        QString pedido;
        QStringList selection;
        QString error;
    };
    // The order of the checks decides which message wins. Box 000000300001 beside an unknown
    // number would fail both, and 2 lines against 1 match is reported first. A blank line matches
    // no box but is still counted in the selection, so it also gives 2 against 1.
    const std::vector<Case> cases = {
        {"no selection row", "1000", {}, kNenhuma},
        {"no row matches an available box", "1000", {"999999999999", "000000100005", "000000300002"}, kNenhuma},
        {"three rows, two match", "1000", {"000000100001", "000000100002", "000000999999"}, kQuantidade},
        {"the count is checked before the item", "1000", {"000000300001", "000000999999"}, kQuantidade},
        {"a blank line counts as a row", "1000", {"000000100001", "   "}, kQuantidade},
        {"a product in no item of the order", "1000", {"000000100001", "000000300001"},
         "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1003 - Iogurte natural 170 g!"},
        {"an order that does not exist", "9999", {"000000100001"},
         "ORA-20001: ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO 1001 - Queijo minas frescal 500 g!"},
        {"a product in two items of the order", "1006", {"000000100001"}, kDoisItens},
        {"the same box read twice matches twice but ships once only when the item is known", "1006",
         {"000000100001", "000000100001"}, kDoisItens},
    };
    for (const Case& c : cases) {
        select(c.selection);
        // Taken after select(), so writing the selection does not itself count as a change.
        const QStringList before = snapshot();
        const std::string sequence = hostDb->sequenceState();
        EXPECT_EQ(run("Q_expedir", c.pedido), c.error) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        // This also covers the case where a valid box comes before one without an item: the first
        // box must not draw a key before the second is refused.
        EXPECT_EQ(hostDb->sequenceState(), sequence) << c.what << ": the checks come before any key is drawn";
    }
}

TEST_P(ShippingStatements, AShipmentFailingMidwayLeavesNoTraceOfItself)
{
    // the second box's row fails after the first one and the item rows were written
    hostDb->failShippedBox("000000200001", "falha no meio");
    select({"000000100001", "000000200001"});
    const QStringList before = snapshot();
    const std::string sequence = hostDb->sequenceState();
    // The message arrives as the failing row raised it, without an ORA number, since run() adds
    // nothing to it.
    EXPECT_EQ(run("Q_expedir", "1000"), "falha no meio");
    EXPECT_EQ(snapshot(), before);
    if (!onServer()) { // a server's sequence, like Oracle's, keeps the keys it gave out
        EXPECT_EQ(hostDb->sequenceState(), sequence);
    }
    // and the same selection ships once the fault is gone
    hostDb->healShippedBox();
    // The selection is not written again, so this passes only if the failed run left its rows in
    // place.
    EXPECT_EQ(run("Q_expedir", "1000"), "");
    // Three rows from the fixture plus the two boxes shipped now.
    EXPECT_EQ(one("select count(*) from kavro_ven.item_pedido_lote"), "5");
}

TEST_P(ShippingStatements, ReversalDeletesEveryShippedBoxOfTheOrderAndRefreshesEveryItem)
{
    // order 1004 has three shipped boxes on its two items
    ASSERT_EQ(run("Q_Estornar", "1004"), "");
    // Zero for the whole table and not just for the order, because the fixture's only shipped
    // boxes belong to order 1004.
    EXPECT_EQ(hostDb->committedColumn("select count(*) from kavro_ven.item_pedido_lote"), QStringList{"0"});
    EXPECT_EQ(column("select expedido from kavro_pcp.lote_entrada where numero_caixa in "
                     "('000000300002', '000000300003', '000000100007')"),
              (QStringList{"0", "0", "0"}));
    EXPECT_EQ(column("select quantidade_expedida || '/' || peso_expedido from kavro_ven.item_pedido "
                     "where sequencial_pedido = 1004 order by 1"),
              (QStringList{"0/0", "0/0"}));

    // without shipped boxes nothing goes, and still every item is brought up to date
    exec("update kavro_ven.item_pedido set quantidade_expedida = 99 where sequencial_pedido = 1000");
    // The 99 set just before is deliberately wrong. The block deletes in one loop and refreshes in
    // another that runs over all items of the order, so the value is corrected even when the first
    // loop finds nothing.
    ASSERT_EQ(run("Q_Estornar", "1000"), "");
    EXPECT_EQ(column("select quantidade_expedida from kavro_ven.item_pedido where sequencial_pedido = 1000"),
              (QStringList{"0", "0"}));
}

TEST_P(ShippingStatements, SummaryListsEachProductWithItsBoxesAndWeights)
{
    auto q = query("Q_Expedicao");
    q->setParam(QStringLiteral("sequencial_pedido"), QStringLiteral("1004"));
    q->open();
    QStringList rows;
    for (q->first(); !q->eof(); q->next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(q->fieldByName("codigo_produto").asString(), q->fieldByName("descricao").asString())
                    .arg(q->fieldByName("caixas").asInteger())
                    .arg(q->fieldByName("peso_liquido").asFloat(), 0, 'f', 2)
                    .arg(q->fieldByName("tara").asFloat(), 0, 'f', 2)
                    .arg(q->fieldByName("peso_bruto").asFloat(), 0, 'f', 2);
    // The statement groups but has no order by, so the rows are sorted before they are compared.
    rows.sort();
    // Gross weight is net plus tare: 12.30 + 0.45 = 12.75 for one box of 1001, and 10.35 + 0.40 =
    // 10.75 for two boxes of 1003.
    EXPECT_EQ(rows, (QStringList{"1001 Queijo minas frescal 500 g 1 12.30 0.45 12.75", "1003 Iogurte natural 170 g 2 10.35 0.40 10.75"}));

    q->close();
    q->setParam(QStringLiteral("sequencial_pedido"), QStringLiteral("1000"));
    q->open();
    // The joins start from shipped boxes, so an order with items but no shipments gives an empty
    // list and not products with zeros.
    EXPECT_EQ(q->recordCount(), 0);
}
