/*
 * A C program that links the installed host library libOrv_tle_tools and
 * includes its installed header, the way an application does:
 *
 *   tools_consumer CATALOGUE LIBDIR
 *
 * reads the example catalogue CATALOGUE (four element sets), loads
 * libOrv_tle with no path given, which must find the library installed in
 * LIBDIR beside the host library, and propagates the catalogue at epoch.
 * Exits 0 when every check holds.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <orv_tle_tools.h>

#define SETS 4

static int failures = 0;

static void check(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(int argc, char **argv)
{
    char message[512] = "";
    Orv_tools_sets *sets = NULL;
    Orv_tools_library *library = NULL;
    const double minutes[1] = {0.0};
    double pos[3 * SETS], vel[3 * SETS];
    int32_t point_status[SETS];
    int32_t status;
    const char *loaded;
    size_t libdir_length;
    int k;

    if (argc != 3) {
        fprintf(stderr, "usage: tools_consumer CATALOGUE LIBDIR\n");
        return 2;
    }
    status = Orv_tools_read_file(argv[1], ORV_TOOLS_FORMAT_AUTO, 0, &sets, message, sizeof message);
    check(status == ORV_TOOLS_OK, "Orv_tools_read_file status OK");
    if (status != ORV_TOOLS_OK) fprintf(stderr, "  %s\n", message);
    check(Orv_tools_sets_count(sets) == SETS, "four element sets in the example catalogue");
    check(strcmp(Orv_tools_sets_name(sets, 0), "ORV-LEO 1") == 0, "first set named ORV-LEO 1");

    status = Orv_tools_load(NULL, &library, message, sizeof message);
    check(status == ORV_TOOLS_OK, "Orv_tools_load(NULL) status OK");
    if (status != ORV_TOOLS_OK) {
        fprintf(stderr, "  %s\n", message);
        Orv_tools_sets_free(sets);
        return 1;
    }
    loaded = Orv_tools_library_path(library);
    libdir_length = strlen(argv[2]);
    check(strncmp(loaded, argv[2], libdir_length) == 0 && loaded[libdir_length] == '/' &&
              strchr(loaded + libdir_length + 1, '/') == NULL,
          "libOrv_tle loaded from the installed library folder");
    printf("tools_consumer: loaded %s\n", loaded);

    if (Orv_tools_sets_count(sets) == SETS) {
        status = Orv_tools_propagate_minutes(library, sets, 72, 1, minutes, 1, 1, pos, vel, NULL,
                                             point_status, message, sizeof message);
        check(status == ORV_TOOLS_OK, "Orv_tools_propagate_minutes status OK");
        for (k = 0; k < SETS; ++k) {
            const double r = sqrt(pos[3 * k] * pos[3 * k] + pos[3 * k + 1] * pos[3 * k + 1] +
                                  pos[3 * k + 2] * pos[3 * k + 2]);
            check(point_status[k] == 0, "every set propagates at its epoch");
            check(r > 6.3e6 && r < 5.0e7, "every position between 6300 and 50000 km from the centre");
        }
    }
    Orv_tools_library_free(library);
    Orv_tools_sets_free(sets);
    if (failures == 0) printf("tools_consumer: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
