/*
 * CQMLibraryTest.h: test hooks of the profile library.
 *
 * Callers test their handling of rare codes by making one CQM_ function answer a given code
 * without doing its work, and check which calls they made by the library's count of them.
 */
#ifndef QX_PLATFORM_PROFILELIB_CQMLIBRARYTEST_H
#define QX_PLATFORM_PROFILELIB_CQMLIBRARYTEST_H

#include "platform/profilelib/CQMLibrary.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The named function returns code for its next `times` calls (0: until cleared). Code 0 clears
 * the named function; a NULL name clears every function and every count.
 * CQM_ERR_INVALID_ARGUMENT for a name that is not a CQM_ function of this library. */
CQM_Result CQM_Test_SetForcedResult(const char* function, int32_t code, int32_t times);

/* How often the named function was called (forced calls included) since the counts were last
 * cleared; -1 for a name that is not a CQM_ function of this library. */
int32_t CQM_Test_GetCallCount(const char* function);

#ifdef __cplusplus
}
#endif

#endif
