// The remotable contract: its fresh state, the specified flag every write sets, the kinds and
// ranges a member accepts, and who owns the objects it holds.

#include <platform/soap/SoapError.h>
#include <platform/soap/TRemotable.h>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavro::soap;

namespace {

// Leaving this flag out, as the last member of Pedido does with 0, makes a member required.
constexpr unsigned Optional = flags::Optional;
constexpr unsigned OptionalNillable = flags::Optional | flags::Nillable;

// A small contract with a member of each kind; the last member is required.
struct Classes {
    // The order is part of the tests: the value is held as a position, so Aberta at 0 is what a
    // fresh contract reads and Poupança is 2.
    EnumType situacao{"Situacao", "Teste", {"Aberta", "Fechada", "Poupança"}};
    ContractClass item{
        "Item", "Teste", nullptr, {{"Codigo", &xs::String(), Optional}, {"Valor", &xs::Decimal(), OptionalNillable}}};
    // Declared after the item class it refers to, since members are built from top to bottom.
    // Copying the struct would leave such references pointing into the old one.
    ArrayType itens{"ArrayOfItem", "Teste", item};
    ArrayType codigos{"ArrayOfint", "Teste", xs::Int()};
    ContractClass pedido{"Pedido",
                         "Teste",
                         nullptr,
                         {{"Nome", &xs::String(), Optional},
                          {"Quantidade", &xs::Int(), Optional},
                          {"Ativo", &xs::Boolean(), Optional},
                          {"Peso", &xs::Double(), Optional},
                          {"Situacao", &situacao, Optional},
                          {"Ano", &xs::Short(), Optional},
                          {"Total", &xs::Decimal(), OptionalNillable},
                          {"Emissao", &xs::DateTime(), OptionalNillable},
                          {"Item", &item, OptionalNillable},
                          {"Itens", &itens, OptionalNillable},
                          {"Codigos", &codigos, Optional},
                          {"Codigo", &xs::String(), 0}}};
    ContractClass outro{"Outro", "Teste", nullptr, {}};
    // Refers to its own address, which is allowed while it is still being built, and so can form
    // the chains used by the ownership test.
    ContractClass no{"No", "Teste", nullptr, {{"Proximo", &no, Optional}}};
};

const Classes& classes()
{
    // Built once on first use and shared by all tests, so each contract refers to the same class
    // objects.
    static const Classes instance;
    return instance;
}

} // namespace

TEST(TRemotable, StartsWithEmptyValuesAndNothingSpecified)
{
    const TRemotable pedido(classes().pedido);
    EXPECT_EQ(pedido.text(u"Nome"), "");
    EXPECT_EQ(pedido.integer(u"Quantidade"), 0);
    EXPECT_FALSE(pedido.boolean(u"Ativo"));
    EXPECT_EQ(pedido.real(u"Peso"), 0.0);
    EXPECT_EQ(pedido.enumValue(u"Situacao"), "Aberta");
    EXPECT_EQ(pedido.decimal(u"Total"), nullptr);
    EXPECT_EQ(pedido.object(u"Item"), nullptr);
    EXPECT_TRUE(pedido.objects(u"Itens").empty());
    EXPECT_TRUE(pedido.integers(u"Codigos").isEmpty());
    // Stops one short of the end because the last member is the required one, checked separately
    // below.
    for (int i = 0; i < classes().pedido.memberCount() - 1; ++i)
        EXPECT_FALSE(pedido.isStored(i)) << classes().pedido.member(i).name.toStdString();
    EXPECT_TRUE(pedido.isStored(u"Codigo")) << "a member without the optional flag is always written";
}

TEST(TRemotable, AnyWriteMarksTheMemberSpecifiedAndNoReadDoes)
{
    // Each row writes the value a fresh contract already reads, such as 0, false or null, so only
    // the act of writing can set the flag, not a change of value.
    const std::pair<const char16_t*, std::function<void(TRemotable&)>> writes[] = {
        {u"Nome", [](TRemotable& c) { c.setText(u"Nome", QString()); }},
        {u"Quantidade", [](TRemotable& c) { c.setInteger(u"Quantidade", 0); }},
        {u"Ativo", [](TRemotable& c) { c.setBoolean(u"Ativo", false); }},
        {u"Peso", [](TRemotable& c) { c.setReal(u"Peso", 0); }},
        {u"Situacao", [](TRemotable& c) { c.setEnumValue(u"Situacao", u"Aberta"); }},
        {u"Total", [](TRemotable& c) { c.setDecimal(u"Total", nullptr); }},
        {u"Item", [](TRemotable& c) { c.setObject(u"Item", nullptr); }},
        {u"Itens", [](TRemotable& c) { c.setObjects(u"Itens", {}); }},
        {u"Codigos", [](TRemotable& c) { c.setIntegers(u"Codigos", {}); }},
    };
    for (const auto& [member, write] : writes) {
        TRemotable pedido(classes().pedido);
        (void)pedido.text(u"Nome");
        (void)pedido.object(u"Item");
        (void)pedido.objects(u"Itens");
        // Comes after three reads, two of them of an object and an array, to show that reading
        // does not create or mark a member.
        EXPECT_FALSE(pedido.isStored(member)) << QString::fromUtf16(member).toStdString();
        write(pedido);
        EXPECT_TRUE(pedido.isStored(member)) << QString::fromUtf16(member).toStdString();
    }
}

TEST(TRemotable, RefusesValuesOfAnotherKindOrOutOfRangeAndKeepsWhatItHad)
{
    // The numbers lie outside the member's type: 1 << 31 is 2147483648, one more than an int
    // holds, and 40000 is above the 32767 of a short. The last row writes to a member that does
    // not exist and checks that Nome is unaffected.
    const std::pair<const char16_t*, std::function<void(TRemotable&)>> refused[] = {
        {u"Quantidade", [](TRemotable& c) { c.setText(u"Quantidade", "1"); }},
        {u"Quantidade", [](TRemotable& c) { c.setInteger(u"Quantidade", qint64(1) << 31); }},
        {u"Ano", [](TRemotable& c) { c.setInteger(u"Ano", 40000); }},
        {u"Codigos",
         [](TRemotable& c) {
             // One element out of range refuses the whole array; the valid 1 before it is not
             // kept.
             c.setIntegers(u"Codigos", {1, qint64(1) << 40});
         }},
        {u"Situacao", [](TRemotable& c) { c.setEnumValue(u"Situacao", u"Cancelada"); }},
        {u"Item", [](TRemotable& c) { c.setObject(u"Item", std::make_unique<TRemotable>(classes().outro)); }},
        {u"Itens",
         [](TRemotable& c) {
             // Filled with push_back because an initializer list would have to copy its elements,
             // and owning pointers cannot be copied.
             ObjectArray items;
             items.push_back(std::make_unique<TRemotable>(classes().outro));
             c.setObjects(u"Itens", std::move(items));
         }},
        {u"Nome", [](TRemotable& c) { c.setText(u"Inexistente", "x"); }},
    };
    for (const auto& [member, write] : refused) {
        TRemotable pedido(classes().pedido);
        EXPECT_THROW(write(pedido), ESOAPError) << QString::fromUtf16(member).toStdString();
        // The flag is still clear, so a value has to be checked before anything is marked.
        EXPECT_FALSE(pedido.isStored(member)) << QString::fromUtf16(member).toStdString();
    }
}

TEST(TRemotable, KeepsAnEnumerationValueWithItsNonAsciiLetter)
{
    TRemotable pedido(classes().pedido);
    pedido.setEnumValue(u"Situacao", u"Poupança");
    EXPECT_EQ(pedido.enumValue(u"Situacao"), QStringLiteral("Poupança"));
    // What is held is the position in the declared list, not the text.
    EXPECT_EQ(std::get<qint64>(pedido.value(classes().pedido.indexOf(u"Situacao"))), 2);
}

TEST(TRemotable, TakesObjectsOverAndHandsThemBack)
{
    TRemotable pedido(classes().pedido);
    auto item = std::make_unique<TRemotable>(classes().item);
    // Only for comparing addresses: it shows that the same object is held and later returned, not
    // a copy.
    const TRemotable* held = item.get();
    pedido.setObject(u"Item", std::move(item));
    EXPECT_EQ(item, nullptr) << "the contract owns it now";
    EXPECT_EQ(pedido.object(u"Item"), held);

    auto back = pedido.takeObject(u"Item");
    EXPECT_EQ(back.get(), held);
    EXPECT_EQ(pedido.object(u"Item"), nullptr);
    // Taking the object out leaves the member null but still specified, because the flag tells
    // that it was written, not that it has a value.
    EXPECT_TRUE(pedido.isStored(u"Item"));
}

TEST(TRemotable, RefusesToHoldItselfAndLeavesTheObjectWithItsOwner)
{
    auto primeiro = std::make_unique<TRemotable>(classes().no);
    auto segundo = std::make_unique<TRemotable>(classes().no);
    // Kept because the owning pointer is empty after the move below, while the object lives on
    // inside primeiro.
    TRemotable* interno = segundo.get();
    primeiro->setObject(u"Proximo", std::move(segundo));

    // The move is only an offer: on refusal the pointer must be left as it was. Had it been taken
    // before the check, the exception would have destroyed the very object being written to.
    EXPECT_THROW(primeiro->setObject(u"Proximo", std::move(primeiro)), ESOAPError);
    ASSERT_NE(primeiro, nullptr);
    // The indirect case: primeiro already holds interno, so putting primeiro inside it would close
    // a ring in which each owns the other. The check has to look through what the offered object
    // holds, not just compare the two.
    EXPECT_THROW(interno->setObject(u"Proximo", std::move(primeiro)), ESOAPError);
    ASSERT_NE(primeiro, nullptr) << "a refused write leaves ownership where it was";
    EXPECT_EQ(primeiro->object(u"Proximo"), interno);
    EXPECT_EQ(interno->object(u"Proximo"), nullptr);
}
