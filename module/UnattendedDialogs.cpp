/*
 * Stands in for the person at the screen: each override writes what would have been shown through
 * write() and returns a fixed reply without opening a window.
 */
#include "UnattendedDialogs.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <cstdio>

namespace kavro::module {

namespace {
void write(const char* kind, const QString& text)
{
    std::fprintf(stderr, "kavro_expedicao: %s: %s\n", kind, text.toUtf8().constData());
    std::fflush(stderr);
}
} // namespace

bool UnattendedDialogs::requested()
{
    // An unset or non-numeric variable reads as 0, so it leaves dialogs interactive.
    return qEnvironmentVariableIntValue("KAVRO_UNATTENDED") == 1;
}

void UnattendedDialogs::message(ui::MessageIcon icon, const QString& text)
{
    write(icon == ui::MessageIcon::Information ? "informação"
          : icon == ui::MessageIcon::Warning   ? "aviso"
                                               : "erro",
          text);
}

bool UnattendedDialogs::question(const QString& text)
{
    write("pergunta respondida não", text);
    return false;
}

int UnattendedDialogs::exec(QDialog& dialog)
{
    QStringList shown{dialog.objectName()};
    // The search covers nested children too. A dialog named F with one read-only text abc is
    // written as "janela: F: abc".
    for (const QPlainTextEdit* text : dialog.findChildren<QPlainTextEdit*>())
        if (text->isReadOnly())
            shown << text->toPlainText();
    write("janela", shown.join(QStringLiteral(": ")));
    return QDialog::Rejected;
}

} // namespace kavro::module
