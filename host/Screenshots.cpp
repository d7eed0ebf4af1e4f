#include "Screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMetaObject>
#include <QPixmap>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace kavro::host {

namespace {

void savePicture(QWidget* widget, const QString& dir, const QString& name)
{
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(file))
        std::fprintf(stderr, "kavro-host: não foi possível gravar %s\n", qPrintable(file));
}

// The demo customers: code, name, city, state and the active flag as 1 or 0.
const QString kCustomers = QStringLiteral(
    "select codigo_cliente, razao_social, cidade, uf, case when ativo = 'S' then 1 else 0 end ativo\n"
    "  from kavro_fin.cliente");
const QString kMarkedCustomers = QStringLiteral(
    "select 0 sel, codigo_cliente, razao_social, cidade, uf, case when ativo = 'S' then 1 else 0 end ativo\n"
    "  from kavro_fin.cliente");

// A lookup dialog runs modally inside the module: its picture is taken from a timer while the
// modal run waits for the user, then the run is cancelled. `prepare` may type into the dialog
// before the picture.
void grabLookup(QWidget* dialog, const QString& dir, const QString& name, const QVariantMap& settings,
                const std::function<void(QWidget*)>& prepare = {})
{
    QTimer::singleShot(0, dialog, [dialog, dir, name, prepare] {
        if (prepare)
            prepare(dialog);
        QApplication::processEvents();
        savePicture(dialog, dir, name);
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
    });
    QVariant result;
    if (!QMetaObject::invokeMethod(dialog, "OpenWith", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
                                   Q_ARG(QVariantMap, settings)))
        std::fprintf(stderr, "kavro-host: %s não aceitou a pesquisa de demonstração\n", qPrintable(name));
}

bool grabLookupDialog(QWidget* widget, const QString& dir)
{
    const QString name = widget->objectName();
    if (name == QStringLiteral("F_PesquisaGlobal5")) {
        grabLookup(widget, dir, name,
                   {{"SQL", kCustomers}, {"ResultField", 1}, {"DefaultField", 2}, {"DefaultOperator", 3},
                    {"Style", 1}, {"OrderField", "RAZAO_SOCIAL"}});
        return true;
    }
    if (name == QStringLiteral("F_PesquisaGlobal2")) {
        grabLookup(widget, dir, name,
                   {{"SQL", kCustomers}, {"ResultField", 1}, {"DefaultField", 2}, {"DefaultOperator", 1},
                    {"Style", 1}});
        return true;
    }
    if (name == QStringLiteral("F_PesquisaGlobal")) {
        grabLookup(widget, dir, name,
                   {{"SQL", QStringList{kCustomers, QStringLiteral(" where upper(razao_social) like :WordSearch")}},
                    {"ResultField", 1},
                    {"WordSearch", true}});
        return true;
    }
    if (name == QStringLiteral("F_PesquisaGlobal5Report")) {
        const auto bothStates = [](QWidget* dialog) {
            if (auto* inactive = dialog->findChild<QWidget*>(QStringLiteral("chkInativos")))
                QMetaObject::invokeMethod(inactive, "setChecked", Q_ARG(bool, true));
        };
        grabLookup(widget, dir, name, {{"Sql", kCustomers}, {"DefaultField", 2}}, bothStates);
        grabLookup(widget, dir, name + QStringLiteral("-multi"),
                   {{"Sql", kMarkedCustomers}, {"utilizaMultiplasSelecao", true}, {"ResultField", 1}}, bothStates);
        return true;
    }
    return false;
}

} // namespace

void saveScreenshots(const QString& dir)
{
    QDir().mkpath(dir);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->objectName().startsWith(QStringLiteral("F_")))
            continue;
        if (grabLookupDialog(widget, dir))
            continue;
        const bool wasVisible = widget->isVisible();
        if (!wasVisible)
            widget->show();
        QApplication::processEvents();
        savePicture(widget, dir, widget->objectName());
        if (!wasVisible)
            widget->hide();
    }
}

} // namespace kavro::host
