#include "ExceptionDispatch.h"

#include "Dialogs.h"

#include <QCoreApplication>

namespace kavro::ui {

namespace {
ExceptionHandler& installed()
{
    static ExceptionHandler handler;
    return handler;
}

void showDefault(const kavro::Exception& error)
{
    showMessage(MessageIcon::Error, error.message());
}

// Joins an error and the failure that kept it from being shown.
QString displayFailure()
{
    return QCoreApplication::translate("kavro::ui::ExceptionDispatch", "\n\nFalha ao exibir o erro: ");
}
} // namespace

void setExceptionHandler(ExceptionHandler handler)
{
    installed() = std::move(handler);
}

bool hasExceptionHandler()
{
    return static_cast<bool>(installed());
}

void dispatchException(QObject* sender, std::exception_ptr error)
{
    const auto deliver = [sender](const kavro::Exception& e) {
        // copy: a handler may replace itself while it runs
        const ExceptionHandler handler = installed();
        if (!handler) {
            showDefault(e);
            return;
        }
        // a handler that fails must not swallow the error it was given: both reach the user
        try {
            handler(sender, e);
        } catch (const kavro::Exception& failure) {
            showDefault(kavro::Exception(e.message() + displayFailure() + failure.message()));
        } catch (const std::exception& failure) {
            showDefault(kavro::Exception(e.message() + displayFailure() + QString::fromUtf8(failure.what())));
        }
    };
    try {
        std::rethrow_exception(error);
    } catch (const kavro::EAbort&) {
    } catch (const kavro::Exception& e) {
        deliver(e);
    } catch (const std::exception& e) {
        deliver(kavro::Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        showDefault(kavro::Exception(QCoreApplication::translate("kavro::ui::ExceptionDispatch", "Exceção desconhecida.")));
    }
}

} // namespace kavro::ui
