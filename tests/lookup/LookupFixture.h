#pragma once
// A demo host database with the module's "Data_Base" attached to it, a responder that plays the
// person during modal runs, and a record of what reaches the application's exception handler
// and of every statement sent.

#include "session/HostDbFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace kavro::test {

class LookupFixture : public HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        database.attach(&handle);
        database.statementMonitor = [this](const QString& sql) { statements << sql; };
        ui::setExceptionHandler([this](QObject*, const Exception& error) { errors << error.message(); });
    }

    void TearDown() override
    {
        ui::setExceptionHandler({});
        HostDbFixture::TearDown();
    }

    // During the next modal run the dialog is shown (running its display step), `actions` play
    // the person, and the run ends with the result the dialog was closed with (0 while open).
    void answer(std::function<void(QDialog&)> actions)
    {
        responder.onExec = [actions = std::move(actions)](QDialog& dialog) {
            dialog.show();
            if (actions && dialog.isVisible())
                actions(dialog);
            const int result = dialog.result();
            dialog.hide();
            return result;
        };
    }

    // The display text of every row of a view's column.
    static QStringList columnTexts(QAbstractItemView* view, int column)
    {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, column).data().toString();
        return texts;
    }

    static void clickTitle(QAbstractItemView* view, int column)
    {
        auto* table = qobject_cast<QTableView*>(view);
        QHeaderView* header = table->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    static void search(QComboBox* column, const QString& columnName, QComboBox* comparison, const QString& op,
                       QLineEdit* text, const QString& value)
    {
        column->setCurrentText(columnName);
        comparison->setCurrentText(op);
        text->setText(value);
    }

    // Rows for the searches: two names beginning with "ab", an apostrophe, a percent sign and an
    // accented upper-case name.
    void addCustomers()
    {
        exec("insert into kavro_fin.cliente (codigo_cliente, razao_social, cidade, uf, ativo) values "
             "(201, 'abacaxi Distribuidora', 'Bauru', 'SP', 'S'),"
             "(202, 'Abelha Mel Ltda', 'Assis', 'SP', 'N'),"
             "(203, 'D''Ávila Comércio', 'Curitiba', 'PR', 'S'),"
             "(204, 'Desconto 50% Atacado', 'Recife', 'PE', 'S'),"
             "(205, 'AÇÃO COMERCIAL', 'Natal', 'RN', 'S')");
    }

    db::Database database{QStringLiteral("Data_Base")};
    RecordingResponder responder;
    QStringList errors;
    QStringList statements;
};

} // namespace kavro::test
