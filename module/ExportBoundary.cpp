#include "ExportBoundary.h"

#include "framework/errors/U_Erro.h"
#include "platform/core/Exception.h"
#include "platform/ui/Dialogs.h"
#include "session/U_Datamodule_Library.h"

#include <QApplication>
#include <cstdio>

namespace kavro::module {

namespace {

// The error window words a message through the database, so it can show one only while the
// module's connection is open on the host's database.
bool errorWindowCanShow()
{
    return errors::F_Erro && session::DataModule_Library && session::DataModule_Library->Database1.connected();
}

void show(const QString& message)
{
    // without the application's GUI (a host that has already torn its own down) only standard
    // error is left
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QString plain = message;
    if (errorWindowCanShow()) {
        try {
            errors::F_Erro->Translate(nullptr, kavro::Exception(message));
            return;
        } catch (const std::exception& failure) {
            plain += QStringLiteral("\n\nFalha ao exibir o erro: ") + QString::fromUtf8(failure.what());
        } catch (...) {
        }
    }
    ui::showMessage(ui::MessageIcon::Error, plain);
}

} // namespace

void reportExportFailure(const char* exportName, std::exception_ptr error) noexcept
{
    try {
        QString message;
        try {
            std::rethrow_exception(error);
        } catch (const kavro::EAbort&) {
            return; // the silent abort reaches no one, here as anywhere
        } catch (const kavro::Exception& e) {
            message = e.message();
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QStringLiteral("Exceção desconhecida.");
        }
        std::fprintf(stderr, "kavro_expedicao: %s: %s\n", exportName, message.toUtf8().constData());
        std::fflush(stderr);
        show(message);
    } catch (...) {
        std::fprintf(stderr, "kavro_expedicao: %s: falha ao relatar um erro\n", exportName);
    }
}

} // namespace kavro::module
