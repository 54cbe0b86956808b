/*
 * CQLibraryTest.h: test hooks of the PDF processing library.
 *
 * Callers test their handling of fatal and rare codes by making one CQL_ function answer a given
 * code without doing its work. The same can be set for a whole process, before it initialises
 * the library, with the environment variable QX_PDFLIB_FORCED_RESULTS, read by CQL_Initialize:
 *   QX_PDFLIB_FORCED_RESULTS="CQL_Process=8004;CQL_SaveReport=3402*1"
 * ("*n" limits the forced code to the next n calls). A process that never sets either pays one
 * relaxed atomic load per call. QX_PDFLIB_PAGE_DELAY_MS="200" makes processing wait that long
 * after each page, so that a test can act in the middle of a job; QX_PDFLIB_SILENT_DELAY_MS makes
 * it wait that long before the first page without calling back at all; QX_PDFLIB_OPEN_LOG names a
 * file to which every document asked to be opened appends its leaf name, one a line.
 */
#ifndef QX_PLATFORM_PDFLIB_CQLIBRARYTEST_H
#define QX_PLATFORM_PDFLIB_CQLIBRARYTEST_H

#include "platform/pdflib/CQLibrary.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The named function returns code for its next `times` calls (0: until cleared). Code 0 clears
 * the named function; a NULL name clears every function. CQL_ERR_INVALID_ARGUMENT for a name that
 * is not a CQL_ function of this library. */
CQL_Result CQL_Test_SetForcedResult(const char* function, int32_t code, int32_t times);

#ifdef __cplusplus
}
#endif

#endif
