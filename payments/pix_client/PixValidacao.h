#pragma once
#include <QString>

namespace kavro::pix {

enum class TPixTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// Kind of a PIX key as the Central Bank's directory accepts it; tchNenhuma when it is none.
TPixTipoChave DetectarTipoChave(const QString& chave);

// Length and check digits; the texts must already be digits only.
bool CPFValido(const QString& cpf);
bool CNPJValido(const QString& cnpj);

// Raise the validator's message when the number is not a valid CPF or CNPJ.
void ValidarCPF(const QString& cpf);
void ValidarCNPJ(const QString& cnpj);

} // namespace kavro::pix
