// The field map's own life: built, freed, built again. Its content is checked through the
// payments library, which builds it when it is loaded.
#include <kavro/payments/UDeDadosParaJSON.h>
#include <payments/slip_outputs/ListasCampos.h>

#include <gtest/gtest.h>

using namespace kavro::slips;

TEST(CamposJson, ListsExistBetweenBuildAndFree)
{
    CriarListasCampos();
    ASSERT_NE(ListaCamposTitulo(), nullptr);
    EXPECT_EQ(ListaCamposTitulo()->Count(), 59);
    LiberarListasCampos();
    for (const TListaCampos* lista : {ListaCamposTitulo(), ListaCamposImpressao(), ListaCamposCedente(),
                                      ListaCamposConta(), ListaCamposConvenio()})
        EXPECT_EQ(lista, nullptr);
    LiberarListasCampos();   // freeing twice is harmless
    CriarListasCampos();
    EXPECT_EQ(ListaCamposConvenio()->Count(), 15);
    LiberarListasCampos();
}
