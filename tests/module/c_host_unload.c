/* A host written in C that never calls LibExit, as a host that crashes out of its own shutdown
   or forgets the call would. It loads the module with dlopen, hands it its connection, opens
   modeless screens and then either ends the process with the module still loaded or unloads it
   with dlclose, again and again. Both must end the process normally.

   Usage: kavro_c_host_unload MODULE HOST_MAIN_FILE EXTENSION PASSWORD sair-com-telas SCREENS
          kavro_c_host_unload MODULE HOST_MAIN_FILE EXTENSION PASSWORD ciclos CYCLES SCREENS

   "sair-com-telas" opens SCREENS modeless screens and returns from main with the module loaded;
   "ciclos" loads the module, opens SCREENS screens and unloads it, CYCLES times. Each finished
   cycle prints "ciclo N" and the end prints "fim", so the test sees how far the host got. */

#include <kavro/Exports.h>
#include <kavro/KavroDbHandle.h>

#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define C_HOST_NAME "kavro_c_host_unload"
#include "c_host_support.h"

/* The host's connection with the hand-over rows the module reads. */
static sqlite3* openHostWithHandover(const char* mainFile, const char* extension, const char* password)
{
    char* error = NULL;
    sqlite3* db = openHost(mainFile, extension, password);
    if (!db)
        return NULL;
    if (sqlite3_exec(db,
                     "insert into kavro.kavro_session (name, c_value, n_value) values "
                     "('*BDE*LANGUAGE', '1', 1), ('*BDE*DEFAULT COMPANY', '1', 2)",
                     NULL, NULL, &error)
        != SQLITE_OK) {
        fail("kavro_session", error);
        sqlite3_free(error);
        sqlite3_close(db);
        return NULL;
    }
    return db;
}

/* Loads the module, synchronises it and opens `screens` modeless screens; NULL on failure. */
static void* loadAndOpenScreens(const char* path, KavroDbHandle* handle, int screens)
{
    KavroDBSyncFn dbSync;
    KavroExFImportaExpedicaoPedidoFn showScreen;
    int i;
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fail("dlopen", dlerror());
        return NULL;
    }
    *(void**)&dbSync = dlsym(module, "DBSync");
    *(void**)&showScreen = dlsym(module, "Ex_F_ImportaExpedicaoPedido");
    if (!dbSync || !showScreen) {
        fail("dlsym", dlerror());
        return NULL;
    }
    dbSync(NULL, handle, NULL);
    for (i = 0; i < screens; ++i)
        showScreen(NULL, 0);
    return module;
}

int main(int argc, char** argv)
{
    sqlite3* db;
    KavroDbHandle handle = {KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, NULL};
    int cycles;
    int screens;
    int i;

    if (argc == 7 && strcmp(argv[5], "sair-com-telas") == 0) {
        cycles = 0;
        screens = atoi(argv[6]);
    } else if (argc == 8 && strcmp(argv[5], "ciclos") == 0) {
        cycles = atoi(argv[6]);
        screens = atoi(argv[7]);
    } else {
        return fail("uso", "kavro_c_host_unload MODULO ARQUIVO_PRINCIPAL EXTENSAO SENHA "
                           "(sair-com-telas TELAS | ciclos CICLOS TELAS)");
    }
    db = openHostWithHandover(argv[2], argv[3], argv[4]);
    if (!db)
        return 1;
    handle.connection = db;

    if (cycles == 0) {
        if (!loadAndOpenScreens(argv[1], &handle, screens))
            return 1;
        printf("fim\n");
        fflush(stdout);
        /* the module stays loaded: its unload runs while the process ends */
        return 0;
    }
    for (i = 1; i <= cycles; ++i) {
        void* module = loadAndOpenScreens(argv[1], &handle, screens);
        if (!module)
            return 1;
        if (dlclose(module) != 0)
            return fail("dlclose", dlerror());
        printf("ciclo %d\n", i);
        fflush(stdout);
    }
    /* the host's connection is still the host's */
    if (sqlite3_exec(db, "select count(*) from kavro_fis.empresa", NULL, NULL, NULL) != SQLITE_OK)
        return fail("depois dos ciclos", sqlite3_errmsg(db));
    sqlite3_close(db);
    printf("fim\n");
    fflush(stdout);
    return 0;
}
