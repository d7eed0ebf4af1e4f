// The dialogs as the loaded module creates them: made while the library loads, they come up
// complete when first polished (as every showing does first), and a caller outside the library
// can run a lookup through Qt's meta-object call.

#include "support/TopLevel.h"
#include "session/HostDbFixture.h"

#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

namespace kavro::test {
namespace {

class ModuleLookupTest : public HostDbFixture {};

TEST_F(ModuleLookupTest, TheLoadedModuleRunsItsOwnLookup)
{
    LoadedLibrary module(QStringLiteral(KAVRO_MODULE_PATH));
    module.function<KavroDBSyncFn>("DBSync")(qApp, &handle, nullptr);

    for (const char* name : {"F_PesquisaGlobal5", "F_PesquisaGlobal2", "F_PesquisaGlobal5Report"}) {
        QWidget* dialog = topLevel(QString::fromLatin1(name));
        ASSERT_NE(dialog, nullptr) << name;
        dialog->ensurePolished();
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->count(), 9) << name;
    }

    // The person: types the start of a name and searches; the lone match closes the dialog.
    QWidget* dialog = topLevel(QStringLiteral("F_PesquisaGlobal5"));
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentText(QStringLiteral("Iniciado"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Word_Search"))->setText(QStringLiteral("empório"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("B_Localiza"))->click();
        if (dialog->isVisible()) // not found: end the run
            static_cast<QDialog*>(dialog)->reject();
    });
    QVariant result;
    ASSERT_TRUE(QMetaObject::invokeMethod(
        dialog, "OpenWith", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
        Q_ARG(QVariantMap, (QVariantMap{{"SQL", "select codigo_cliente, razao_social from kavro_fin.cliente"},
                                        {"ResultField", 1},
                                        {"DefaultField", 2},
                                        {"DefaultOperator", 1},
                                        {"Style", 1}}))));
    EXPECT_EQ(result.toInt(), 105);

    module.function<KavroLibExitFn>("LibExit")();
}

} // namespace
} // namespace kavro::test
