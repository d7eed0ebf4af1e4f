// libcurl's global set-up, watched from outside: this program defines curl_global_init and
// curl_easy_init itself, so the client's calls reach these first; they count and pass each
// call on to libcurl. Kept in a program of its own so no other test runs through them.
#include "PixPspFixture.h"

#include <payments/pix_records/TituloPix.h>

#include <curl/curl.h>
#include <dlfcn.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> iniciosGlobais{0};
std::atomic<int> handles{0};
std::atomic<int> handlesAntesDoInicio{0};

template <typename F>
F DaBiblioteca(const char* nome)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" CURLcode curl_global_init(long flags)
{
    ++iniciosGlobais;
    static const auto original = DaBiblioteca<CURLcode (*)(long)>("curl_global_init");
    return original(flags);
}

extern "C" CURL* curl_easy_init()
{
    if (iniciosGlobais == 0)
        ++handlesAntesDoInicio;
    ++handles;
    static const auto original = DaBiblioteca<CURL* (*)()>("curl_easy_init");
    return original();
}

using namespace kavro::test;

class PixHttpInicioTeste : public PixPspTeste {};

TEST_F(PixHttpInicioTeste, LibcurlIsSetUpOnceBeforeItsFirstHandle)
{
    ASSERT_EQ(handles, 0);
    constexpr int kThreads = 4;
    std::vector<kavro::slips::TTitulo> titulos(kThreads);
    std::vector<QString> codigos(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        titulos[i].EmissaoQrCode() = titulo_.EmissaoQrCode();
        threads.emplace_back([&, i] { codigos[i] = kavro::pix::GerarCobrancaImediataPix(titulos[i]).QrCode; });
    }
    for (auto& t : threads)
        t.join();

    for (const QString& c : codigos)
        EXPECT_FALSE(c.isEmpty());
    EXPECT_EQ(handles, 2 * kThreads); // token and charge of each
    EXPECT_EQ(iniciosGlobais, 1);
    EXPECT_EQ(handlesAntesDoInicio, 0);
}
