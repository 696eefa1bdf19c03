/*
 * The host library's C interface, as a C program of the platform links it
 * (libOrv_tle_tools.dll on Windows, through its import library):
 *
 *   tools_reads_json MESSAGE.json CATALOGUE.tle
 *
 * MESSAGE.json holds, as an orbit mean-element message in JSON, the first
 * element set of CATALOGUE.tle. The JSON reader must give the same doubles
 * as the reader of two-line text, and both sets the same states from the
 * library that Orv_tools_load finds with no path given (beside the host
 * library on Windows, where both DLLs sit in one folder). Exits 0 when
 * every check holds.
 */
#include <stdio.h>
#include <string.h>

#include "orv_tle_tools.h"

#define TIMES 3

static int failures = 0;

static void check(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

static Orv_tools_sets *read_sets(const char *path, int32_t format)
{
    char message[512] = "";
    Orv_tools_sets *sets = NULL;
    const int32_t status = Orv_tools_read_file(path, format, 0, &sets, message, sizeof message);
    if (status != ORV_TOOLS_OK) fprintf(stderr, "%s: %s\n", path, message);
    check(status == ORV_TOOLS_OK, "every record read");
    return sets;
}

int main(int argc, char **argv)
{
    const double minutes[TIMES] = {0.0, 60.0, 1440.0};
    double elements_json[8], elements_tle[8];
    double pos_json[3 * TIMES], vel_json[3 * TIMES], pos_tle[3 * TIMES], vel_tle[3 * TIMES];
    int32_t status_json[TIMES], status_tle[TIMES];
    char message[512] = "";
    Orv_tools_library *library = NULL;
    Orv_tools_sets *json, *tle, *first;
    const int64_t index = 0;
    int k;

    if (argc != 3) {
        fprintf(stderr, "usage: tools_reads_json MESSAGE.json CATALOGUE.tle\n");
        return 2;
    }
    json = read_sets(argv[1], ORV_TOOLS_FORMAT_JSON);
    tle = read_sets(argv[2], ORV_TOOLS_FORMAT_AUTO);
    if (json == NULL || tle == NULL) return 1;
    check(Orv_tools_sets_count(json) == 1, "one set in the JSON message");
    check(strcmp(Orv_tools_sets_name(json, 0), Orv_tools_sets_name(tle, 0)) == 0, "the same name");
    first = NULL;
    check(Orv_tools_sets_select(tle, &index, 1, &first) == ORV_TOOLS_OK,
          "the catalogue's first set selected");
    if (first == NULL) return 1;

    Orv_tools_sets_elements(json, &elements_json[0], &elements_json[1], &elements_json[2],
                            &elements_json[3], &elements_json[4], &elements_json[5],
                            &elements_json[6], &elements_json[7]);
    Orv_tools_sets_elements(first, &elements_tle[0], &elements_tle[1], &elements_tle[2],
                            &elements_tle[3], &elements_tle[4], &elements_tle[5],
                            &elements_tle[6], &elements_tle[7]);
    check(memcmp(elements_json, elements_tle, sizeof elements_json) == 0,
          "the JSON reader gives the doubles of the two-line reader");

    check(Orv_tools_load(NULL, &library, message, sizeof message) == ORV_TOOLS_OK,
          "libOrv_tle found with no path given");
    if (library == NULL) {
        fprintf(stderr, "%s\n", message);
        return 1;
    }
    check(Orv_tools_propagate_minutes(library, json, 72, 1, minutes, TIMES, 1, pos_json, vel_json,
                                      NULL, status_json, message, sizeof message) == ORV_TOOLS_OK,
          "the JSON set propagated");
    check(Orv_tools_propagate_minutes(library, first, 72, 1, minutes, TIMES, 1, pos_tle, vel_tle,
                                      NULL, status_tle, message, sizeof message) == ORV_TOOLS_OK,
          "the two-line set propagated");
    for (k = 0; k < TIMES; ++k) check(status_json[k] == 0 && status_tle[k] == 0, "every point a success");
    check(memcmp(pos_json, pos_tle, sizeof pos_json) == 0 && memcmp(vel_json, vel_tle, sizeof vel_json) == 0,
          "the same states from both readers");

    printf("tools_reads_json: %s, %s\n", Orv_tools_library_path(library),
           failures == 0 ? "all checks passed" : "FAILED");
    Orv_tools_library_free(library);
    Orv_tools_sets_free(first);
    Orv_tools_sets_free(tle);
    Orv_tools_sets_free(json);
    return failures == 0 ? 0 : 1;
}
