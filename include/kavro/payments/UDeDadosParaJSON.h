#pragma once
// The field vocabulary of the outside bank-slip service: for each field of its JSON payload,
// the host's dataset column that supplies the value and the JSON type it is written in. The
// payments library builds the five lists when it is loaded and frees them when it is unloaded;
// nothing in the library reads them, they are there for the host family's callers. Columns
// ending in "_PLUGBOLETO" belong to the host's slip data prepared for that service.
#include <kavro/payments/Export.h>

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace kavro::slips {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One field correspondence.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : nomeColunaDataSet_(std::move(ANomeColunaDataSet)), nomeColunaAPI_(std::move(ANomeColunaAPI)),
          tipoDoCampoJSON_(ATipoDoCampoJSon)
    {
    }

    // The host's dataset column; empty when the field has no column (the caller fills it).
    const QString& NomeColunaDataSet() const { return nomeColunaDataSet_; }
    void setNomeColunaDataSet(const QString& nome) { nomeColunaDataSet_ = nome; }
    // The field's name in the JSON payload; empty in the lists keyed by that name.
    const QString& NomeColunaAPI() const { return nomeColunaAPI_; }
    void setNomeColunaAPI(const QString& nome) { nomeColunaAPI_ = nome; }
    TJSONTipoCampo TipoDoCampoJSON() const { return tipoDoCampoJSON_; }
    void setTipoDoCampoJSON(TJSONTipoCampo tipo) { tipoDoCampoJSON_ = tipo; }

private:
    QString nomeColunaDataSet_;
    QString nomeColunaAPI_;
    TJSONTipoCampo tipoDoCampoJSON_;
};

// A list of keys, each with the correspondence it owns, in the order they were added. Keys
// may repeat (the empty key does); lookups find the first match, ignoring case as the host
// family's string lists do.
class TListaCampos {
public:
    int Count() const { return int(entradas_.size()); }
    const QString& Strings(int i) const { return entradas_.at(std::size_t(i)).first; }
    TDeDadosParaJSON* Objects(int i) const { return entradas_.at(std::size_t(i)).second.get(); }

    int IndexOf(const QString& chave) const
    {
        for (std::size_t i = 0; i < entradas_.size(); ++i)
            if (entradas_[i].first.compare(chave, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    // The correspondence of the first entry with this key, or nullptr.
    const TDeDadosParaJSON* Find(const QString& chave) const
    {
        const int i = IndexOf(chave);
        return i < 0 ? nullptr : Objects(i);
    }

    void AddObject(QString chave, std::unique_ptr<TDeDadosParaJSON> objeto)
    {
        entradas_.emplace_back(std::move(chave), std::move(objeto));
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> entradas_;
};

// The five lists; each is nullptr before the library has built it and after it freed it.
KAVRO_PAYMENTS_API const TListaCampos* ListaCamposTitulo();      // the slip's fields, by column
KAVRO_PAYMENTS_API const TListaCampos* ListaCamposImpressao();   // how the service prints
KAVRO_PAYMENTS_API const TListaCampos* ListaCamposCedente();     // the payee, by field name
KAVRO_PAYMENTS_API const TListaCampos* ListaCamposConta();       // the bank account, by field name
KAVRO_PAYMENTS_API const TListaCampos* ListaCamposConvenio();    // the collection agreement, by field name

} // namespace kavro::slips
