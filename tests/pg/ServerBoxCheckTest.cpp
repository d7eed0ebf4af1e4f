#include "PgFixture.h"

#include "platform/ui/CxMemo.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"
#include "support/FormParts.h"

#include <QLabel>
#include <QLineEdit>

using namespace kavro;
using test::part;

namespace {

// The shipping screen on the host's connection to the server, as after DBSync.
class ServerBoxCheck : public test::PgFixture {
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        screenDatabase.attach(&handle);
        form = std::make_unique<shipping::TF_ImportaExpedicaoPedido>();
    }
    void TearDown() override
    {
        form.reset();
        screenDatabase.detach();
    }

    db::Database screenDatabase{QStringLiteral("Data_Base")};
    std::unique_ptr<shipping::TF_ImportaExpedicaoPedido> form;
};

} // namespace

// Each batch of lines is looked up and written with one statement each on the server too: every
// line keeps its mark, the first line of a box wins over its later ones (in a later batch as
// well), and the selection rows keep the lines' order.
TEST_F(ServerBoxCheck, EveryLineIsMarkedAndTheAcceptedBoxesAreSelectedInTheLinesOrder)
{
    QStringList lines{"000000100001", "000000100006", "12\"3\\\t4", "000000300002", QStringLiteral("0000001") + QChar(0) + "00002"};
    for (int i = lines.size(); i < 2300; ++i)
        lines << QString::number(900000000000LL + i);
    lines << " 000000100001" << "000000200001" << "000000200001 " << "000000100002";

    part<QLineEdit>(*form, "EdtPedido")->setText(QStringLiteral("1000"));
    part<ui::CxMemo>(*form, "cxMemoCodigoBarras")->setLines(lines);
    form->bValidaCodigoBarrasClick();

    const QStringList marked = part<ui::CxMemo>(*form, "cxMemoCodigoBarras")->lines();
    ASSERT_EQ(marked.size(), lines.size());
    EXPECT_EQ(marked.mid(0, 5), (QStringList{"000000100001", "000000100006 Pertence a Empresa 2", "12\"3\\\t4 Não Disponível",
                                             "000000300002 Não Disponível", QStringLiteral("0000001") + QChar(0) + "00002 Não Disponível"}));
    EXPECT_EQ(marked.mid(2300), (QStringList{" 000000100001 Duplicado", "000000200001", "000000200001  Duplicado",
                                             "000000100002"}));
    EXPECT_EQ(column("select caracter from pg_temp.clausula_in order by ordem"),
              (QStringList{"000000100001", "000000200001", "000000100002"}));
    EXPECT_EQ(part<QLabel>(*form, "lblResultadoEtiquetas")->text(), "Linhas aceitas: 3    Linhas recusadas: 2.301");
}
