/*
 * Turns each listed service call into a CallCase, a row of pointers to static functions that write
 * and check the call's argument and result records. The call lists are expanded twice, first to
 * define those functions and then to build the table that allCalls returns. Bytes from argsBytes
 * or pargsBytes suit checkArgs, and bytes from resultBytes suit checkPresult and checkResult for
 * the same outcome. Nothing is kept between the calls: writer and checker each compute the fill
 * again from salt 1, which is why they agree. The function bodies exist only where
 * JUMA_FILL_DEFINITIONS is defined.
 */
#pragma once

// One case per service call: filled arguments and every outcome of its
// reply (outcome 0 the return value, outcome k the exception with id k),
// written and checked through the call records.

#include <string>
#include <vector>

#include "juma_fill.h"

namespace jandrove::juma::juma_test {

struct CallCase {
    // Both names are stringized from the call list, so they are spelled as in the record type
    // names, such as service_call_args.
    const char* service;
    const char* call;
    std::string (*argsBytes)();                     // _args, every argument filled
    std::string (*pargsBytes)();                    // _pargs pointing at the same values
    bool (*checkArgs)(const std::string& bytes);    // read by _args, compared with the fill
    // The values to pass to the three functions below: 0 and then the exception ids, or the ids
    // alone for a void call. A void call that declares no exception has an empty list.
    std::vector<int> outcomes;
    // Runs parallel to outcomes: entry i names outcomes[i], with "success" in front of the
    // exception field names unless the call is void.
    std::vector<std::string> outcomeNames;
    // _result with the outcome's field and every later one set (so that only
    // the first must go out).
    std::string (*resultBytes)(int outcome);
    // read by _presult: only the outcome's flag set, its value the fill
    bool (*checkPresult)(const std::string& bytes, int outcome);
    // read by _result: the same
    bool (*checkResult)(const std::string& bytes, int outcome);
};

const std::vector<CallCase>& allCalls();

} // namespace jandrove::juma::juma_test

#ifdef JUMA_FILL_DEFINITIONS
namespace jandrove::juma::juma_test {

// An argument with id 2 gets the seed 1 * 37 + 2 = 39. The flag has to be set by hand, because
// assigning to the member directly leaves __isset as it was.
#define JT_ARG_FILL(id, name, kind)                   \
    a.name = Gen<kind>::make(fieldSeed(1, id));        \
    a.__isset.name = true;
// The _pargs record only borrows the values, so the filled _args object must stay alive until the
// record has been written.
#define JT_ARG_POINT(id, name, kind) p.name = &a.name;
// The flag is compared as well because a value can match by chance: a bool argument with id 1 has
// seed 38, which makes false, and a field that was never read may hold the same.
#define JT_ARG_SAME(id, name, kind) \
    if (!Gen<kind>::same(a.name, b.name) || a.__isset.name != b.__isset.name) return false;
// The comma after each item lets these expand inside a braced list, where a trailing comma is
// allowed and an empty exception list leaves nothing behind.
#define JT_EXC_ID(id, name, Type) id,
#define JT_EXC_NAMESTR(id, name, Type) #name,
// With exceptions 1, 2 and 3, outcome 2 sets 2 and 3, and outcome 0 sets all three besides the
// return value. This shows whether the writer stops at the first field set. An outcome above every
// id sets nothing.
#define JT_EXC_SET(id, name, Type)                                          \
    if (outcome <= id) {                                                     \
        r.name = Gen<wire::Struct<jandrove::juma::Type>>::make(fieldSeed(1, id)); \
        r.__isset.name = true;                                               \
    }
// Works for a _result as well as a _presult, since both hold their exceptions by value. For
// outcome 2 of exceptions 1, 2 and 3 the flags must read false, true, false; only the exception
// that matches the outcome has its value compared with the fill.
#define JT_EXC_CHECK(id, name, Type)                                                     \
    if (r.__isset.name != (outcome == id)) return false;                                 \
    if (outcome == id &&                                                                 \
        !same(r.name, Gen<wire::Struct<jandrove::juma::Type>>::make(fieldSeed(1, id))))  \
        return false;

// Defines the argument half of a case, shared by calls with and without a return value. filledArgs
// builds the same record on each call, so the two writers and the reader need no common object.
// pargsBytes keeps it in a local, because the _pargs record points into it during the write.
// checkArgs fails on bytes left over, then on the first argument that differs in value or flag.
// The static filledArgs is also what the client stub cases use for their requests.
#define JT_ARGS_FUNCS(Svc, call, ARGS)                                      \
    static jandrove::juma::Svc##_##call##_args Svc##_##call##_filledArgs()  \
    {                                                                       \
        jandrove::juma::Svc##_##call##_args a;                              \
        ARGS(JT_ARG_FILL)                                                   \
        return a;                                                           \
    }                                                                       \
    static std::string Svc##_##call##_argsBytes()                           \
    {                                                                       \
        return bytesOf(Svc##_##call##_filledArgs());                        \
    }                                                                       \
    static std::string Svc##_##call##_pargsBytes()                          \
    {                                                                       \
        const jandrove::juma::Svc##_##call##_args a = Svc##_##call##_filledArgs(); \
        jandrove::juma::Svc##_##call##_pargs p;                             \
        ARGS(JT_ARG_POINT)                                                  \
        return bytesOf(p);                                                  \
    }                                                                       \
    static bool Svc##_##call##_checkArgs(const std::string& bytes)          \
    {                                                                       \
        const jandrove::juma::Svc##_##call##_args a = Svc##_##call##_filledArgs(); \
        jandrove::juma::Svc##_##call##_args b;                              \
        uint32_t left = 0;                                                  \
        readFrom(bytes, b, &left);                                          \
        if (left != 0) return false;                                        \
        ARGS(JT_ARG_SAME)                                                   \
        return true;                                                        \
    }

// Adds the result half for calls that return a value. The return value counts as field 0, so its
// seed is 1 * 37 + 0 = 37. checkOutcome is a template because _result and _presult are different
// types, and it takes the value separately because success is an object in one and a pointer in
// the other. For _presult the pointer must be set before the read, which stores through it. The
// value starts out value-initialized, so a return value that never arrived is compared in a
// defined state; for a bool that is false, while seed 37 makes true.
#define JT_CALL_FUNCS(Svc, call, ARGS, RESULT, EXCS)                                  \
    JT_ARGS_FUNCS(Svc, call, ARGS)                                                    \
    static std::string Svc##_##call##_resultBytes(int outcome)                        \
    {                                                                                 \
        jandrove::juma::Svc##_##call##_result r;                                      \
        if (outcome == 0) {                                                           \
            r.success = Gen<RESULT>::make(fieldSeed(1, 0));                           \
            r.__isset.success = true;                                                 \
        }                                                                             \
        EXCS(JT_EXC_SET)                                                              \
        return bytesOf(r);                                                            \
    }                                                                                 \
    template <class R>                                                                \
    static bool Svc##_##call##_checkOutcome(const R& r, const RESULT::type& value, int outcome) \
    {                                                                                 \
        if (r.__isset.success != (outcome == 0)) return false;                        \
        if (outcome == 0 && !Gen<RESULT>::same(value, Gen<RESULT>::make(fieldSeed(1, 0)))) \
            return false;                                                             \
        EXCS(JT_EXC_CHECK)                                                            \
        return true;                                                                  \
    }                                                                                 \
    static bool Svc##_##call##_checkPresult(const std::string& bytes, int outcome)    \
    {                                                                                 \
        RESULT::type value{};                                                         \
        jandrove::juma::Svc##_##call##_presult r;                                     \
        r.success = &value;                                                           \
        uint32_t left = 0;                                                            \
        readFrom(bytes, r, &left);                                                    \
        return left == 0 && Svc##_##call##_checkOutcome(r, value, outcome);           \
    }                                                                                 \
    static bool Svc##_##call##_checkResult(const std::string& bytes, int outcome)     \
    {                                                                                 \
        jandrove::juma::Svc##_##call##_result r;                                      \
        uint32_t left = 0;                                                            \
        readFrom(bytes, r, &left);                                                    \
        return left == 0 && Svc##_##call##_checkOutcome(r, r.success, outcome);       \
    }

// The same for calls without a return value: there is no success field, so the exception flags
// carry the whole outcome. Pass only ids from the case's outcomes to resultBytes. Outcome 0 is not
// among them, and since 0 <= id holds for positive ids it would set every exception instead of
// none.
#define JT_VOID_CALL_FUNCS(Svc, call, ARGS, EXCS)                                     \
    JT_ARGS_FUNCS(Svc, call, ARGS)                                                    \
    static std::string Svc##_##call##_resultBytes(int outcome)                        \
    {                                                                                 \
        jandrove::juma::Svc##_##call##_result r;                                      \
        EXCS(JT_EXC_SET)                                                              \
        return bytesOf(r);                                                            \
    }                                                                                 \
    template <class R>                                                                \
    static bool Svc##_##call##_checkOutcome(const R& r, int outcome)                  \
    {                                                                                 \
        EXCS(JT_EXC_CHECK)                                                            \
        return true;                                                                  \
    }                                                                                 \
    static bool Svc##_##call##_checkPresult(const std::string& bytes, int outcome)    \
    {                                                                                 \
        jandrove::juma::Svc##_##call##_presult r;                                     \
        uint32_t left = 0;                                                            \
        readFrom(bytes, r, &left);                                                    \
        return left == 0 && Svc##_##call##_checkOutcome(r, outcome);                  \
    }                                                                                 \
    static bool Svc##_##call##_checkResult(const std::string& bytes, int outcome)     \
    {                                                                                 \
        jandrove::juma::Svc##_##call##_result r;                                      \
        uint32_t left = 0;                                                            \
        readFrom(bytes, r, &left);                                                    \
        return left == 0 && Svc##_##call##_checkOutcome(r, outcome);                  \
    }

// These expansions must come before allCalls, whose table takes the addresses of the functions
// defined here. The list's first two slots separate calls by how the client stub hands back the
// value; the call records do not differ in that, so both slots take the same macro.
JUMA_USERSTORE_CALLS(JT_CALL_FUNCS, JT_CALL_FUNCS, JT_VOID_CALL_FUNCS)
JUMA_NOTESTORE_CALLS(JT_CALL_FUNCS, JT_CALL_FUNCS, JT_VOID_CALL_FUNCS)

#define JT_CALL_CASE(Svc, call, ARGS, RESULT, EXCS)                                          \
    {#Svc, #call, &Svc##_##call##_argsBytes, &Svc##_##call##_pargsBytes,                     \
     &Svc##_##call##_checkArgs, {0, EXCS(JT_EXC_ID)}, {"success", EXCS(JT_EXC_NAMESTR)},     \
     &Svc##_##call##_resultBytes, &Svc##_##call##_checkPresult, &Svc##_##call##_checkResult},
#define JT_VOID_CALL_CASE(Svc, call, ARGS, EXCS)                                             \
    {#Svc, #call, &Svc##_##call##_argsBytes, &Svc##_##call##_pargsBytes,                     \
     &Svc##_##call##_checkArgs, {EXCS(JT_EXC_ID)}, {EXCS(JT_EXC_NAMESTR)},                   \
     &Svc##_##call##_resultBytes, &Svc##_##call##_checkPresult, &Svc##_##call##_checkResult},

const std::vector<CallCase>& allCalls()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and to its entries. The user store's calls come first, then the note store's, each
    // in list order.
    static const std::vector<CallCase> calls = {
        JUMA_USERSTORE_CALLS(JT_CALL_CASE, JT_CALL_CASE, JT_VOID_CALL_CASE)
        JUMA_NOTESTORE_CALLS(JT_CALL_CASE, JT_CALL_CASE, JT_VOID_CALL_CASE)
    };
    return calls;
}

} // namespace jandrove::juma::juma_test
#endif
