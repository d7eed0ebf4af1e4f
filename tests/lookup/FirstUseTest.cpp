// The dialogs the module makes at load stay empty shells until first needed: the event loop
// running leaves them so, while reaching any part, or a showing (which polishes first), makes
// the whole dialog.

#include "framework/lookup/C_PesquisaGlobal.h"
#include "framework/lookup/C_PesquisaGlobal2.h"
#include "framework/lookup/C_PesquisaGlobal5.h"
#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/FirstUse.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kavro::test {
namespace {

struct Kind {
    const char* name;
    std::function<std::unique_ptr<lookup::LookupDialog>()> make;
};

const Kind kinds[] = {
    {"TF_PesquisaGlobal", [] { return std::make_unique<lookup::TF_PesquisaGlobal>(); }},
    {"TF_PesquisaGlobal2", [] { return std::make_unique<lookup::TF_PesquisaGlobal2>(); }},
    {"TF_PesquisaGlobal5", [] { return std::make_unique<lookup::TF_PesquisaGlobal5>(); }},
    {"TF_PesquisaGlobal5Report", [] { return std::make_unique<lookup::TF_PesquisaGlobal5Report>(); }},
};

TEST(LookupFirstUse, ADialogIsAShellUntilPolishedOrReached)
{
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto polished = kind.make();
        const auto reached = kind.make();
        QCoreApplication::processEvents(); // Qt's idle polish of every new widget
        EXPECT_TRUE(polished->findChildren<QWidget*>().isEmpty());
        EXPECT_TRUE(reached->findChildren<QWidget*>().isEmpty());

        polished->ensurePolished();
        EXPECT_NE(polished->findChild<QLineEdit*>(QStringLiteral("Word_Search")), nullptr);
        EXPECT_NE(polished->findChild<QWidget*>(QStringLiteral("B_OK")), nullptr);

        reached->buildParts(); // what reaching any of its parts does
        EXPECT_NE(reached->findChild<QLineEdit*>(QStringLiteral("Word_Search")), nullptr);
        EXPECT_EQ(reached->findChildren<QWidget*>().size(), polished->findChildren<QWidget*>().size());
    }
}

// A form with one part, counting how often it makes its parts.
class OnePartForm : public QWidget, public ui::BuiltOnFirstUse {
public:
    ui::FirstUse<QLineEdit> Edit1{this};
    int made = 0;

protected:
    void makeParts() override
    {
        ++made;
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
    }
};

TEST(LookupFirstUse, ReachingAPartMakesThePartsOnceAndGivesTheWidgetTheFormOwns)
{
    OnePartForm form;
    EXPECT_EQ(form.findChild<QLineEdit*>(), nullptr);
    QLineEdit* member = form.Edit1;
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Edit1")), member);
    EXPECT_EQ(form.Edit1.get(), member);
    EXPECT_EQ(form.made, 1);
}

} // namespace
} // namespace kavro::test
