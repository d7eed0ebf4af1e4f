/*
 * Registers a remote-procedure interface whose operations are described purely by lists of text
 * parameter names. A small helper puts the same three credential names in front of each
 * operation's own list, so the lists written here hold just what differs. The finished lists go to
 * the unit in a single interface declaration, together with the encoding and the action pattern.
 */
#include "U_AverbacaoSeguroATM.h"

namespace kavro::contracts {

U_AverbacaoSeguroATM::U_AverbacaoSeguroATM() : ContractUnit("U_AverbacaoSeguroATM")
{
    // Every operation begins with the caller's credentials.
    const auto withCredentials = [](const QStringList& further) {
        // Puts the credentials first and keeps the order of what follows: {"xmlCTe"} becomes
        // usuario, senha, codatm, xmlCTe, while an empty list, as listaErros passes, leaves the
        // three credentials alone.
        return QStringList{"usuario", "senha", "codatm"} + further;
    };
    // Kept apart from the operation list because of its length: these 46 names become 49 once the
    // credentials are in front. The names are passed on exactly as spelt, ValorContainner
    // included, so changing a spelling changes the parameter's name.
    const QStringList averbaATM{"Serie",
                                "Numero",
                                "UFOrigem",
                                "UFDestino",
                                "Urbano",
                                "TipoMercadoria",
                                "ValorMercadoria",
                                "Placa",
                                "CodigoLiberacao",
                                "CPFMotorista",
                                "CNPJEmissor",
                                "OCD",
                                "IC",
                                "RI",
                                "TranspProprio",
                                "DataEmissao",
                                "TipoDocto",
                                "TipoTransporte",
                                "TipoMovimento",
                                "TaxaRCFDC",
                                "PercursoComplementar",
                                "PercursoComplementarTransporte",
                                "PercursoComplementarUFOrigem",
                                "PercursoComplementarUFDestino",
                                "RGMotorista",
                                "Ramo",
                                "Filial",
                                "Rastreado",
                                "Escolta",
                                "Observacoes",
                                "ValorContainner",
                                "ValorAcessorios",
                                "MeiosProprios",
                                "DataEmbarque",
                                "ValorFrete",
                                "ValorDespesas",
                                "ValorImpostos",
                                "ValorLucrosEsperados",
                                "ValorAvarias",
                                "CodigoDaMercadoria",
                                "HoraEmbarque",
                                "CEPOrigem",
                                "CEPDestino",
                                "CNPJDDR",
                                "MercadoriaNova",
                                "TipoDeViagem"};
    // This interface differs from the toolkit services in three settings that belong together:
    // ISO-8859-1 instead of utf-8, false for document style, and an action that joins namespace
    // and operation with "#". The namespace has no trailing separator, so the action spells one
    // out.
    declareInterface(
        {"ATMWebSvrPortType",
         QUuid("{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}"),
         "urn:ATMWebSvr",
         "ISO-8859-1",
         "urn:ATMWebSvr#%operationName%",
         false,
         {textOperation("averbaCTe", withCredentials({"xmlCTe"})),
          textOperation("averbaCTe20", withCredentials({"xmlCTe"})),
          textOperation("averbaNFe", withCredentials({"xmlNFe"})),
          textOperation("averbaNFe20", withCredentials({"xmlNFe"})),
          textOperation("averbaATM", withCredentials(averbaATM)), textOperation("listaErros", withCredentials({})),
          textOperation("AddBackMail",
                        withCredentials(
                            {"aplicacao", "assunto", "remetentes", "destinatarios", "corpo", "chave", "chaveresp"}))}});
}

} // namespace kavro::contracts
