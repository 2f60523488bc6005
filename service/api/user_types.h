#pragma once

// User accounts, login results and bootstrap profiles.
// Field lists: see record.h.

#include "service/api/record.h"

namespace jandrove::juma {

#define JUMA_FIELDS_UserAttributes(F) \
    F(1, defaultLocationName, wire::String, optional) \
    F(2, defaultLatitude, wire::Double, optional) \
    F(3, defaultLongitude, wire::Double, optional) \
    F(4, preactivation, wire::Bool, optional) \
    F(5, viewedPromotions, wire::List<wire::String>, optional) \
    F(6, incomingEmailAddress, wire::String, optional) \
    F(7, recentMailedAddresses, wire::List<wire::String>, optional) \
    F(9, comments, wire::String, optional) \
    F(11, dateAgreedToTermsOfService, wire::I64, optional) \
    F(12, maxReferrals, wire::I32, optional) \
    F(13, referralCount, wire::I32, optional) \
    F(14, refererCode, wire::String, optional) \
    F(15, sentEmailDate, wire::I64, optional) \
    F(16, sentEmailCount, wire::I32, optional) \
    F(17, dailyEmailLimit, wire::I32, optional) \
    F(18, emailOptOutDate, wire::I64, optional) \
    F(19, partnerEmailOptInDate, wire::I64, optional) \
    F(20, preferredLanguage, wire::String, optional) \
    F(21, preferredCountry, wire::String, optional) \
    F(22, clipFullPage, wire::Bool, optional) \
    F(23, twitterUserName, wire::String, optional) \
    F(24, twitterId, wire::String, optional) \
    F(25, groupName, wire::String, optional) \
    F(26, recognitionLanguage, wire::String, optional) \
    F(27, customerProfileId, wire::I64, optional) \
    F(28, referralProof, wire::String, optional) \
    F(29, educationalDiscount, wire::Bool, optional) \
    F(30, businessAddress, wire::String, optional) \
    F(31, hideSponsorBilling, wire::Bool, optional) \
    F(32, taxExempt, wire::Bool, optional) \
    F(33, useEmailAutoFiling, wire::Bool, optional)

#define JUMA_FIELDS_Accounting(F) \
    F(1, uploadLimit, wire::I64, optional) \
    F(2, uploadLimitEnd, wire::I64, optional) \
    F(3, uploadLimitNextMonth, wire::I64, optional) \
    F(4, premiumServiceStatus, wire::I32, optional) \
    F(5, premiumOrderNumber, wire::String, optional) \
    F(6, premiumCommerceService, wire::String, optional) \
    F(7, premiumServiceStart, wire::I64, optional) \
    F(8, premiumServiceSKU, wire::String, optional) \
    F(9, lastSuccessfulCharge, wire::I64, optional) \
    F(10, lastFailedCharge, wire::I64, optional) \
    F(11, lastFailedChargeReason, wire::String, optional) \
    F(12, nextPaymentDue, wire::I64, optional) \
    F(13, premiumLockUntil, wire::I64, optional) \
    F(14, updated, wire::I64, optional) \
    F(16, premiumSubscriptionNumber, wire::String, optional) \
    F(17, lastRequestedCharge, wire::I64, optional) \
    F(18, currency, wire::String, optional) \
    F(19, unitPrice, wire::I32, optional) \
    F(20, businessId, wire::I32, optional) \
    F(21, businessName, wire::String, optional) \
    F(22, businessRole, wire::I32, optional) \
    F(23, unitDiscount, wire::I32, optional) \
    F(24, nextChargeDate, wire::I64, optional)

#define JUMA_FIELDS_PremiumInfo(F) \
    F(1, currentTime, wire::I64, required) \
    F(2, premium, wire::Bool, required) \
    F(3, premiumRecurring, wire::Bool, required) \
    F(4, premiumExpirationDate, wire::I64, optional) \
    F(5, premiumExtendable, wire::Bool, required) \
    F(6, premiumPending, wire::Bool, required) \
    F(7, premiumCancellationPending, wire::Bool, required) \
    F(8, canPurchaseUploadAllowance, wire::Bool, required) \
    F(9, sponsoredGroupName, wire::String, optional) \
    F(10, sponsoredGroupRole, wire::I32, optional) \
    F(11, premiumUpgradable, wire::Bool, optional)

#define JUMA_FIELDS_BusinessUserInfo(F) \
    F(1, businessId, wire::I32, optional) \
    F(2, businessName, wire::String, optional) \
    F(3, role, wire::I32, optional) \
    F(4, email, wire::String, optional)

#define JUMA_FIELDS_User(F) \
    F(1, id, wire::I32, optional) \
    F(2, username, wire::String, optional) \
    F(3, email, wire::String, optional) \
    F(4, name, wire::String, optional) \
    F(6, timezone, wire::String, optional) \
    F(7, privilege, wire::I32, optional) \
    F(9, created, wire::I64, optional) \
    F(10, updated, wire::I64, optional) \
    F(11, deleted, wire::I64, optional) \
    F(13, active, wire::Bool, optional) \
    F(14, shardId, wire::String, optional) \
    F(15, attributes, wire::Struct<UserAttributes>, optional) \
    F(16, accounting, wire::Struct<Accounting>, optional) \
    F(17, premiumInfo, wire::Struct<PremiumInfo>, optional) \
    F(18, businessUserInfo, wire::Struct<BusinessUserInfo>, optional)

#define JUMA_FIELDS_PublicUserInfo(F) \
    F(1, userId, wire::I32, required) \
    F(2, shardId, wire::String, required) \
    F(3, privilege, wire::I32, optional) \
    F(4, username, wire::String, optional) \
    F(5, noteStoreUrl, wire::String, optional) \
    F(6, webApiUrlPrefix, wire::String, optional)

#define JUMA_FIELDS_AuthenticationResult(F) \
    F(1, currentTime, wire::I64, required) \
    F(2, authenticationToken, wire::String, required) \
    F(3, expiration, wire::I64, required) \
    F(4, user, wire::Struct<User>, optional) \
    F(5, publicUserInfo, wire::Struct<PublicUserInfo>, optional) \
    F(6, noteStoreUrl, wire::String, optional) \
    F(7, webApiUrlPrefix, wire::String, optional) \
    F(8, secondFactorRequired, wire::Bool, optional) \
    F(9, secondFactorDeliveryHint, wire::String, optional)

#define JUMA_FIELDS_BootstrapSettings(F) \
    F(1, serviceHost, wire::String, required) \
    F(2, marketingUrl, wire::String, required) \
    F(3, supportUrl, wire::String, required) \
    F(4, accountEmailDomain, wire::String, required) \
    F(5, enableFacebookSharing, wire::Bool, optional) \
    F(6, enableGiftSubscriptions, wire::Bool, optional) \
    F(7, enableSupportTickets, wire::Bool, optional) \
    F(8, enableSharedNotebooks, wire::Bool, optional) \
    F(9, enableSingleNoteSharing, wire::Bool, optional) \
    F(10, enableSponsoredAccounts, wire::Bool, optional) \
    F(11, enableTwitterSharing, wire::Bool, optional) \
    F(12, enableLinkedInSharing, wire::Bool, optional) \
    F(13, enablePublicNotebooks, wire::Bool, optional)

#define JUMA_FIELDS_BootstrapProfile(F) \
    F(1, name, wire::String, required) \
    F(2, settings, wire::Struct<BootstrapSettings>, required)

#define JUMA_FIELDS_BootstrapInfo(F) \
    F(1, profiles, wire::List<wire::Struct<BootstrapProfile>>, required)

#define JUMA_USER_RECORDS(X) \
    X(UserAttributes, JUMA_FIELDS_UserAttributes) \
    X(Accounting, JUMA_FIELDS_Accounting) \
    X(PremiumInfo, JUMA_FIELDS_PremiumInfo) \
    X(BusinessUserInfo, JUMA_FIELDS_BusinessUserInfo) \
    X(User, JUMA_FIELDS_User) \
    X(PublicUserInfo, JUMA_FIELDS_PublicUserInfo) \
    X(AuthenticationResult, JUMA_FIELDS_AuthenticationResult) \
    X(BootstrapSettings, JUMA_FIELDS_BootstrapSettings) \
    X(BootstrapProfile, JUMA_FIELDS_BootstrapProfile) \
    X(BootstrapInfo, JUMA_FIELDS_BootstrapInfo)

JUMA_USER_RECORDS(JUMA_DECLARE_RECORD)

// The protocol version this client announces in checkVersion.
class UserStoreConstants {
public:
    constexpr UserStoreConstants() = default;

    int16_t jumaVersionMajor = 1;
    int16_t jumaVersionMinor = 24;
};

extern const UserStoreConstants g_UserStore_constants;

} // namespace jandrove::juma
