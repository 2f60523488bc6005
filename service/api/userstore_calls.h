#pragma once

// The call records of the user store's calls, in the interface's order.
// Argument and exception lists: see calls.h.

#include "service/api/calls.h"

namespace jandrove::juma {

#define JUMA_ARGS_UserStore_checkVersion(A) \
    A(1, clientName, wire::String) \
    A(2, jumaVersionMajor, wire::I16) \
    A(3, jumaVersionMinor, wire::I16)
#define JUMA_EXCS_UserStore_checkVersion(E)

#define JUMA_ARGS_UserStore_getBootstrapInfo(A) \
    A(1, locale, wire::String)
#define JUMA_EXCS_UserStore_getBootstrapInfo(E)

#define JUMA_ARGS_UserStore_authenticate(A) \
    A(1, username, wire::String) \
    A(2, password, wire::String) \
    A(3, consumerKey, wire::String) \
    A(4, consumerSecret, wire::String) \
    A(5, supportsTwoFactor, wire::Bool)
#define JUMA_EXCS_UserStore_authenticate(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_authenticateLongSession(A) \
    A(1, username, wire::String) \
    A(2, password, wire::String) \
    A(3, consumerKey, wire::String) \
    A(4, consumerSecret, wire::String) \
    A(5, deviceIdentifier, wire::String) \
    A(6, deviceDescription, wire::String) \
    A(7, supportsTwoFactor, wire::Bool)
#define JUMA_EXCS_UserStore_authenticateLongSession(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_completeTwoFactorAuthentication(A) \
    A(1, authenticationToken, wire::String) \
    A(2, oneTimeCode, wire::String) \
    A(3, deviceIdentifier, wire::String) \
    A(4, deviceDescription, wire::String)
#define JUMA_EXCS_UserStore_completeTwoFactorAuthentication(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_revokeLongSession(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_UserStore_revokeLongSession(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_authenticateToBusiness(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_UserStore_authenticateToBusiness(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_refreshAuthentication(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_UserStore_refreshAuthentication(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_getUser(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_UserStore_getUser(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_getPublicUserInfo(A) \
    A(1, username, wire::String)
#define JUMA_EXCS_UserStore_getPublicUserInfo(E) \
    E(1, notFoundException, JUMANotFoundException) \
    E(2, systemException, JUMASystemException) \
    E(3, userException, JUMAUserException)

#define JUMA_ARGS_UserStore_getPremiumInfo(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_UserStore_getPremiumInfo(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_UserStore_getNoteStoreUrl(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_UserStore_getNoteStoreUrl(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_USERSTORE_CALLS(C, S, V) \
    S(UserStore, checkVersion, JUMA_ARGS_UserStore_checkVersion, wire::Bool, JUMA_EXCS_UserStore_checkVersion) \
    C(UserStore, getBootstrapInfo, JUMA_ARGS_UserStore_getBootstrapInfo, wire::Struct<BootstrapInfo>, JUMA_EXCS_UserStore_getBootstrapInfo) \
    C(UserStore, authenticate, JUMA_ARGS_UserStore_authenticate, wire::Struct<AuthenticationResult>, JUMA_EXCS_UserStore_authenticate) \
    C(UserStore, authenticateLongSession, JUMA_ARGS_UserStore_authenticateLongSession, wire::Struct<AuthenticationResult>, JUMA_EXCS_UserStore_authenticateLongSession) \
    C(UserStore, completeTwoFactorAuthentication, JUMA_ARGS_UserStore_completeTwoFactorAuthentication, wire::Struct<AuthenticationResult>, JUMA_EXCS_UserStore_completeTwoFactorAuthentication) \
    V(UserStore, revokeLongSession, JUMA_ARGS_UserStore_revokeLongSession, JUMA_EXCS_UserStore_revokeLongSession) \
    C(UserStore, authenticateToBusiness, JUMA_ARGS_UserStore_authenticateToBusiness, wire::Struct<AuthenticationResult>, JUMA_EXCS_UserStore_authenticateToBusiness) \
    C(UserStore, refreshAuthentication, JUMA_ARGS_UserStore_refreshAuthentication, wire::Struct<AuthenticationResult>, JUMA_EXCS_UserStore_refreshAuthentication) \
    C(UserStore, getUser, JUMA_ARGS_UserStore_getUser, wire::Struct<User>, JUMA_EXCS_UserStore_getUser) \
    C(UserStore, getPublicUserInfo, JUMA_ARGS_UserStore_getPublicUserInfo, wire::Struct<PublicUserInfo>, JUMA_EXCS_UserStore_getPublicUserInfo) \
    C(UserStore, getPremiumInfo, JUMA_ARGS_UserStore_getPremiumInfo, wire::Struct<PremiumInfo>, JUMA_EXCS_UserStore_getPremiumInfo) \
    C(UserStore, getNoteStoreUrl, JUMA_ARGS_UserStore_getNoteStoreUrl, wire::String, JUMA_EXCS_UserStore_getNoteStoreUrl)

JUMA_USERSTORE_CALLS(JUMA_DECLARE_CALL, JUMA_DECLARE_CALL, JUMA_DECLARE_VOID_CALL)

} // namespace jandrove::juma
