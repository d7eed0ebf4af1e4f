/* A host written in C, as an ERP that cannot catch a C++ exception would be. It loads the
   module with dlopen, opens its own connection on the host database as any SQLite program can
   (the host database's extension brings the host's functions and checks the login), and calls
   the three exports in order and out of order. Each call must come back: the module reports
   every refusal itself. Before each call it prints the call's name on standard output and,
   once the call has returned, "voltou".

   Usage: kavro_c_host MODULE HOST_MAIN_FILE EXTENSION PASSWORD */

#include <kavro/Exports.h>
#include <kavro/KavroDbHandle.h>

#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define C_HOST_NAME "kavro_c_host"
#include "c_host_support.h"

static KavroDBSyncFn dbSync;
static KavroExFImportaExpedicaoPedidoFn showScreen;
static KavroLibExitFn libExit;

static void announce(const char* call)
{
    printf("%s\n", call);
    fflush(stdout);
}

static void returned(void)
{
    printf("voltou\n");
    fflush(stdout);
}

static void callDBSync(const char* call, KavroDbHandle* handle)
{
    announce(call);
    dbSync(NULL, handle, NULL);
    returned();
}

static void callShowScreen(const char* call, unsigned char modal)
{
    announce(call);
    showScreen(NULL, modal);
    returned();
}

static void callLibExit(const char* call)
{
    announce(call);
    libExit();
    returned();
}

static int run(sqlite3* db, const char* sql)
{
    char* error = NULL;
    if (sqlite3_exec(db, sql, NULL, NULL, &error) != SQLITE_OK) {
        fail(sql, error);
        sqlite3_free(error);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    void* module;
    sqlite3* db;
    KavroDbHandle wrongMagic = {0x12345678u, KAVRO_DB_DRIVER_SQLITE, NULL};
    KavroDbHandle unknownDriver = {KAVRO_DB_HANDLE_MAGIC, 99u, NULL};
    KavroDbHandle noConnection = {KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, NULL};
    KavroDbHandle handle = {KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, NULL};

    if (argc != 5)
        return fail("uso", "kavro_c_host MODULO ARQUIVO_PRINCIPAL EXTENSAO SENHA");
    module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return fail("dlopen", dlerror());
    *(void**)&dbSync = dlsym(module, "DBSync");
    *(void**)&showScreen = dlsym(module, "Ex_F_ImportaExpedicaoPedido");
    *(void**)&libExit = dlsym(module, "LibExit");
    if (!dbSync || !showScreen || !libExit)
        return fail("dlsym", dlerror());
    db = openHost(argv[2], argv[3], argv[4]);
    if (!db)
        return 1;
    unknownDriver.connection = db;

    /* refused handles */
    callDBSync("DBSync sem handle", NULL);
    callDBSync("DBSync com handle alheio", &wrongMagic);
    callDBSync("DBSync com driver desconhecido", &unknownDriver);
    callDBSync("DBSync sem conexão", &noConnection);
    /* a screen before DBSync, when the module has no settings to open a connection of its own */
    callShowScreen("Ex_F_ImportaExpedicaoPedido antes de DBSync", 0);

    /* the proper order */
    if (run(db, "insert into kavro.kavro_session (name, c_value, n_value) values "
                "('*BDE*LANGUAGE', '1', 1), ('*BDE*DEFAULT COMPANY', '1', 2)"))
        return 1;
    handle.connection = db;
    callDBSync("DBSync", &handle);
    callShowScreen("Ex_F_ImportaExpedicaoPedido", 0);
    /* a failure with the module's connection open reaches the error window, worded by the host */
    if (run(db, "insert into main.host_setting (name, value) values ('clock_fixed', 'ontem')"))
        return 1;
    callShowScreen("Ex_F_ImportaExpedicaoPedido com o relógio do servidor quebrado", 1);
    if (run(db, "delete from main.host_setting where name = 'clock_fixed'"))
        return 1;
    callLibExit("LibExit");

    /* out of order after LibExit */
    callDBSync("DBSync depois de LibExit", &handle);
    callShowScreen("Ex_F_ImportaExpedicaoPedido depois de LibExit", 0);
    callLibExit("LibExit de novo");

    dlclose(module);
    /* the host's connection is still the host's */
    if (run(db, "select count(*) from kavro_fis.empresa"))
        return 1;
    sqlite3_close(db);
    announce("fim");
    return 0;
}
