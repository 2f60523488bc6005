// Interface of the service as the peer check sees it: every record and call
// with its ids, types and requiredness. Enumerations travel as i32.

namespace py juma_test

exception JUMAUserException {
  1: required i32 errorCode,
  2: optional string parameter,
}

exception JUMASystemException {
  1: required i32 errorCode,
  2: optional string message,
}

exception JUMANotFoundException {
  1: optional string identifier,
  2: optional string key,
}

struct Data {
  1: optional binary bodyHash,
  2: optional i32 size,
  3: optional binary body,
}

struct LazyMap {
  1: optional set<string> keysOnly,
  2: optional map<string,string> fullMap,
}

struct ResourceAttributes {
  1: optional string sourceURL,
  2: optional i64 timestamp,
  3: optional double latitude,
  4: optional double longitude,
  5: optional double altitude,
  6: optional string cameraMake,
  7: optional string cameraModel,
  8: optional bool clientWillIndex,
  9: optional string recoType,
  10: optional string fileName,
  11: optional bool attachment,
  12: optional LazyMap applicationData,
}

struct Resource {
  1: optional string guid,
  2: optional string noteGuid,
  3: optional Data data,
  4: optional string mime,
  5: optional i16 width,
  6: optional i16 height,
  7: optional i16 duration,
  8: optional bool active,
  9: optional Data recognition,
  11: optional ResourceAttributes attributes,
  12: optional i32 updateSequenceNum,
  13: optional Data alternateData,
}

struct NoteAttributes {
  1: optional i64 subjectDate,
  10: optional double latitude,
  11: optional double longitude,
  12: optional double altitude,
  13: optional string author,
  14: optional string source,
  15: optional string sourceURL,
  16: optional string sourceApplication,
  17: optional i64 shareDate,
  18: optional i64 pinProminence,
  19: optional i64 reminderDoneTime,
  20: optional i64 reminderTime,
  21: optional string placeName,
  22: optional string contentClass,
  23: optional LazyMap applicationData,
  24: optional string lastEditedBy,
  26: optional map<string,string> classifications,
}

struct Note {
  1: optional string guid,
  2: optional string title,
  3: optional string content,
  4: optional binary contentHash,
  5: optional i32 contentLength,
  6: optional i64 created,
  7: optional i64 updated,
  8: optional i64 deleted,
  9: optional bool active,
  10: optional i32 updateSequenceNum,
  11: optional string notebookGuid,
  12: optional list<string> tagGuids,
  13: optional list<Resource> resources,
  14: optional NoteAttributes attributes,
  15: optional list<string> tagNames,
}

struct UserAttributes {
  1: optional string defaultLocationName,
  2: optional double defaultLatitude,
  3: optional double defaultLongitude,
  4: optional bool preactivation,
  5: optional list<string> viewedPromotions,
  6: optional string incomingEmailAddress,
  7: optional list<string> recentMailedAddresses,
  9: optional string comments,
  11: optional i64 dateAgreedToTermsOfService,
  12: optional i32 maxReferrals,
  13: optional i32 referralCount,
  14: optional string refererCode,
  15: optional i64 sentEmailDate,
  16: optional i32 sentEmailCount,
  17: optional i32 dailyEmailLimit,
  18: optional i64 emailOptOutDate,
  19: optional i64 partnerEmailOptInDate,
  20: optional string preferredLanguage,
  21: optional string preferredCountry,
  22: optional bool clipFullPage,
  23: optional string twitterUserName,
  24: optional string twitterId,
  25: optional string groupName,
  26: optional string recognitionLanguage,
  27: optional i64 customerProfileId,
  28: optional string referralProof,
  29: optional bool educationalDiscount,
  30: optional string businessAddress,
  31: optional bool hideSponsorBilling,
  32: optional bool taxExempt,
  33: optional bool useEmailAutoFiling,
}

struct Accounting {
  1: optional i64 uploadLimit,
  2: optional i64 uploadLimitEnd,
  3: optional i64 uploadLimitNextMonth,
  4: optional i32 premiumServiceStatus,
  5: optional string premiumOrderNumber,
  6: optional string premiumCommerceService,
  7: optional i64 premiumServiceStart,
  8: optional string premiumServiceSKU,
  9: optional i64 lastSuccessfulCharge,
  10: optional i64 lastFailedCharge,
  11: optional string lastFailedChargeReason,
  12: optional i64 nextPaymentDue,
  13: optional i64 premiumLockUntil,
  14: optional i64 updated,
  16: optional string premiumSubscriptionNumber,
  17: optional i64 lastRequestedCharge,
  18: optional string currency,
  19: optional i32 unitPrice,
  20: optional i32 businessId,
  21: optional string businessName,
  22: optional i32 businessRole,
  23: optional i32 unitDiscount,
  24: optional i64 nextChargeDate,
}

struct PremiumInfo {
  1: required i64 currentTime,
  2: required bool premium,
  3: required bool premiumRecurring,
  4: optional i64 premiumExpirationDate,
  5: required bool premiumExtendable,
  6: required bool premiumPending,
  7: required bool premiumCancellationPending,
  8: required bool canPurchaseUploadAllowance,
  9: optional string sponsoredGroupName,
  10: optional i32 sponsoredGroupRole,
  11: optional bool premiumUpgradable,
}

struct BusinessUserInfo {
  1: optional i32 businessId,
  2: optional string businessName,
  3: optional i32 role,
  4: optional string email,
}

struct User {
  1: optional i32 id,
  2: optional string username,
  3: optional string email,
  4: optional string name,
  6: optional string timezone,
  7: optional i32 privilege,
  9: optional i64 created,
  10: optional i64 updated,
  11: optional i64 deleted,
  13: optional bool active,
  14: optional string shardId,
  15: optional UserAttributes attributes,
  16: optional Accounting accounting,
  17: optional PremiumInfo premiumInfo,
  18: optional BusinessUserInfo businessUserInfo,
}

struct PublicUserInfo {
  1: required i32 userId,
  2: required string shardId,
  3: optional i32 privilege,
  4: optional string username,
  5: optional string noteStoreUrl,
  6: optional string webApiUrlPrefix,
}

struct AuthenticationResult {
  1: required i64 currentTime,
  2: required string authenticationToken,
  3: required i64 expiration,
  4: optional User user,
  5: optional PublicUserInfo publicUserInfo,
  6: optional string noteStoreUrl,
  7: optional string webApiUrlPrefix,
  8: optional bool secondFactorRequired,
  9: optional string secondFactorDeliveryHint,
}

struct BootstrapSettings {
  1: required string serviceHost,
  2: required string marketingUrl,
  3: required string supportUrl,
  4: required string accountEmailDomain,
  5: optional bool enableFacebookSharing,
  6: optional bool enableGiftSubscriptions,
  7: optional bool enableSupportTickets,
  8: optional bool enableSharedNotebooks,
  9: optional bool enableSingleNoteSharing,
  10: optional bool enableSponsoredAccounts,
  11: optional bool enableTwitterSharing,
  12: optional bool enableLinkedInSharing,
  13: optional bool enablePublicNotebooks,
}

struct BootstrapProfile {
  1: required string name,
  2: required BootstrapSettings settings,
}

struct BootstrapInfo {
  1: required list<BootstrapProfile> profiles,
}

struct NotebookRestrictions {
  1: optional bool noReadNotes,
  2: optional bool noCreateNotes,
  3: optional bool noUpdateNotes,
  4: optional bool noExpungeNotes,
  5: optional bool noShareNotes,
  6: optional bool noEmailNotes,
  7: optional bool noSendMessageToRecipients,
  8: optional bool noUpdateNotebook,
  9: optional bool noExpungeNotebook,
  10: optional bool noSetDefaultNotebook,
  11: optional bool noSetNotebookStack,
  12: optional bool noPublishToPublic,
  13: optional bool noPublishToBusinessLibrary,
  14: optional bool noCreateTags,
  15: optional bool noUpdateTags,
  16: optional bool noExpungeTags,
  17: optional bool noSetParentTag,
  18: optional bool noCreateSharedNotebooks,
  19: optional i32 updateWhichSharedNotebookRestrictions,
  20: optional i32 expungeWhichSharedNotebookRestrictions,
}

struct Publishing {
  1: optional string uri,
  2: optional i32 order,
  3: optional bool ascending,
  4: optional string publicDescription,
}

struct BusinessNotebook {
  1: optional string notebookDescription,
  2: optional i32 privilege,
  3: optional bool recommended,
}

struct SharedNotebook {
  1: optional i64 id,
  2: optional i32 userId,
  3: optional string notebookGuid,
  4: optional string email,
  5: optional bool notebookModifiable,
  6: optional bool requireLogin,
  7: optional i64 serviceCreated,
  8: optional string shareKey,
  9: optional string username,
  10: optional i64 serviceUpdated,
  11: optional i32 privilege,
  12: optional bool allowPreview,
}

struct Notebook {
  1: optional string guid,
  2: optional string name,
  5: optional i32 updateSequenceNum,
  6: optional bool defaultNotebook,
  7: optional i64 serviceCreated,
  8: optional i64 serviceUpdated,
  10: optional Publishing publishing,
  11: optional bool published,
  12: optional string stack,
  13: optional list<i64> sharedNotebookIds,
  14: optional list<SharedNotebook> sharedNotebooks,
  15: optional BusinessNotebook businessNotebook,
  16: optional User contact,
  17: optional NotebookRestrictions restrictions,
}

struct LinkedNotebook {
  2: optional string shareName,
  3: optional string username,
  4: optional string shardId,
  5: optional string shareKey,
  6: optional string uri,
  7: optional string guid,
  8: optional i32 updateSequenceNum,
  9: optional string noteStoreUrl,
  10: optional string webApiUrlPrefix,
  11: optional string stack,
  12: optional i32 businessId,
}

struct NotebookDescriptor {
  1: optional string guid,
  2: optional string notebookDisplayName,
  3: optional string contactName,
  4: optional bool hasSharedNotebook,
  5: optional i32 joinedUserCount,
}

struct Tag {
  1: optional string guid,
  2: optional string name,
  3: optional string parentGuid,
  4: optional i32 updateSequenceNum,
}

struct SavedSearchScope {
  1: optional bool includeAccount,
  2: optional bool includePersonalLinkedNotebooks,
  3: optional bool includeBusinessLinkedNotebooks,
}

struct SavedSearch {
  1: optional string guid,
  2: optional string name,
  3: optional string query,
  4: optional i32 format,
  5: optional i32 updateSequenceNum,
  6: optional SavedSearchScope scope,
}

struct SyncState {
  1: required i64 currentTime,
  2: required i64 fullSyncBefore,
  3: required i32 updateCount,
  4: optional i64 uploaded,
}

struct SyncChunkFilter {
  1: optional bool includeNotes,
  2: optional bool includeNoteResources,
  3: optional bool includeNoteAttributes,
  4: optional bool includeNotebooks,
  5: optional bool includeTags,
  6: optional bool includeSearches,
  7: optional bool includeResources,
  8: optional bool includeLinkedNotebooks,
  9: optional bool includeExpunged,
  10: optional bool includeNoteApplicationDataFullMap,
  11: optional string requireNoteContentClass,
  12: optional bool includeResourceApplicationDataFullMap,
  13: optional bool includeNoteResourceApplicationDataFullMap,
  14: optional bool includePreferences,
}

struct Preferences {
  1: optional i32 updateSequenceNum,
  2: optional map<string,list<string>> preferences,
}

struct SyncChunk {
  1: required i64 currentTime,
  2: optional i32 chunkHighUSN,
  3: required i32 updateCount,
  4: optional list<Note> notes,
  5: optional list<Notebook> notebooks,
  6: optional list<Tag> tags,
  7: optional list<SavedSearch> searches,
  8: optional list<Resource> resources,
  9: optional list<string> expungedNotes,
  10: optional list<string> expungedNotebooks,
  11: optional list<string> expungedTags,
  12: optional list<string> expungedSearches,
  13: optional list<LinkedNotebook> linkedNotebooks,
  14: optional list<string> expungedLinkedNotebooks,
  15: optional Preferences preferences,
}

struct NoteFilter {
  1: optional i32 order,
  2: optional bool ascending,
  3: optional string words,
  4: optional string notebookGuid,
  5: optional list<string> tagGuids,
  6: optional string timeZone,
  7: optional bool inactive,
  8: optional string emphasized,
}

struct NoteList {
  1: required i32 startIndex,
  2: required i32 totalNotes,
  3: required list<Note> notes,
  4: optional list<string> stoppedWords,
  5: optional list<string> searchedWords,
  6: optional i32 updateCount,
}

struct NoteMetadata {
  1: required string guid,
  2: optional string title,
  5: optional i32 contentLength,
  6: optional i64 created,
  7: optional i64 updated,
  8: optional i64 deleted,
  10: optional i32 updateSequenceNum,
  11: optional string notebookGuid,
  12: optional list<string> tagGuids,
  14: optional NoteAttributes attributes,
  20: optional string largestResourceMime,
  21: optional i32 largestResourceSize,
}

struct NotesMetadataList {
  1: required i32 startIndex,
  2: required i32 totalNotes,
  3: required list<NoteMetadata> notes,
  4: optional list<string> stoppedWords,
  5: optional list<string> searchedWords,
  6: optional i32 updateCount,
}

struct NotesMetadataResultSpec {
  2: optional bool includeTitle,
  5: optional bool includeContentLength,
  6: optional bool includeCreated,
  7: optional bool includeUpdated,
  8: optional bool includeDeleted,
  10: optional bool includeUpdateSequenceNum,
  11: optional bool includeNotebookGuid,
  12: optional bool includeTagGuids,
  14: optional bool includeAttributes,
  20: optional bool includeLargestResourceMime,
  21: optional bool includeLargestResourceSize,
}

struct NoteCollectionCounts {
  1: optional map<string,i32> notebookCounts,
  2: optional map<string,i32> tagCounts,
  3: optional i32 trashCount,
}

struct NoteVersionId {
  1: required i32 updateSequenceNum,
  2: required i64 updated,
  3: required i64 saved,
  4: required string title,
}

struct ClientUsageMetrics {
  1: optional i32 sessions,
  2: optional string subjectConsumerKey,
  3: optional string subjectConsumerSecret,
}

struct SearchSuggestion {
  1: string suggestionText,
}

struct SearchSuggestionQuery {
  1: optional string prefix,
  2: optional NoteFilter contextFilter,
}

struct SearchSuggestionResultSpec {
  1: optional i32 maxTypeAheadSuggestions,
}

struct SearchSuggestionResult {
  1: optional list<SearchSuggestion> typeAheadSuggestions,
}

struct RelatedQuery {
  1: optional string noteGuid,
  2: optional string plainText,
  3: optional NoteFilter filter,
}

struct RelatedResultSpec {
  1: optional i32 maxNotes,
  2: optional i32 maxNotebooks,
  3: optional i32 maxTags,
  4: optional bool writableNotebooksOnly,
  5: optional bool includeContainingNotebooks,
  6: optional bool includeDebugInfo,
}

struct RelatedResult {
  1: optional list<Note> notes,
  2: optional list<Notebook> notebooks,
  3: optional list<Tag> tags,
  4: optional list<NotebookDescriptor> containingNotebooks,
  5: optional string debugInfo,
}

struct NoteEmailParameters {
  1: optional string guid,
  2: optional Note note,
  3: optional list<string> toAddresses,
  4: optional list<string> ccAddresses,
  5: optional string subject,
  6: optional string message,
}

struct SupportTicket {
  1: optional string applicationVersion,
  2: optional string contactEmail,
  3: optional string osInfo,
  4: optional string deviceInfo,
  5: optional string carrierInfo,
  6: optional string connectionInfo,
  7: optional Data logFile,
  8: optional string subject,
  9: optional string issueDescription,
}

struct Ad {
  1: optional i32 id,
  2: optional i16 width,
  3: optional i16 height,
  4: optional string advertiserName,
  5: optional string imageUrl,
  6: optional string destinationUrl,
  7: optional i16 displaySeconds,
  8: optional double score,
  9: optional binary image,
  10: optional string imageMime,
  11: optional string html,
  12: optional double displayFrequency,
  13: optional bool openInStore,
}

struct AdImpressions {
  1: required i32 adId,
  2: required i32 impressionCount,
  3: required i32 impressionTime,
}

struct AdParameters {
  2: optional string clientLanguage,
  4: optional list<AdImpressions> impressions,
  5: optional bool supportHtml,
  6: optional map<string,string> clientProperties,
}

service UserStore {
  bool checkVersion(1: string clientName, 2: i16 jumaVersionMajor, 3: i16 jumaVersionMinor),
  BootstrapInfo getBootstrapInfo(1: string locale),
  AuthenticationResult authenticate(1: string username, 2: string password, 3: string consumerKey, 4: string consumerSecret, 5: bool supportsTwoFactor) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  AuthenticationResult authenticateLongSession(1: string username, 2: string password, 3: string consumerKey, 4: string consumerSecret, 5: string deviceIdentifier, 6: string deviceDescription, 7: bool supportsTwoFactor) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  AuthenticationResult completeTwoFactorAuthentication(1: string authenticationToken, 2: string oneTimeCode, 3: string deviceIdentifier, 4: string deviceDescription) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  void revokeLongSession(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  AuthenticationResult authenticateToBusiness(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  AuthenticationResult refreshAuthentication(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  User getUser(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  PublicUserInfo getPublicUserInfo(1: string username) throws (1: JUMANotFoundException notFoundException, 2: JUMASystemException systemException, 3: JUMAUserException userException),
  PremiumInfo getPremiumInfo(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  string getNoteStoreUrl(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
}

service NoteStore {
  SyncState getSyncState(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  SyncState getSyncStateWithMetrics(1: string authenticationToken, 2: ClientUsageMetrics clientMetrics) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  SyncChunk getSyncChunk(1: string authenticationToken, 2: i32 afterUSN, 3: i32 maxEntries, 4: bool fullSyncOnly) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  SyncChunk getFilteredSyncChunk(1: string authenticationToken, 2: i32 afterUSN, 3: i32 maxEntries, 4: SyncChunkFilter filter) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  SyncState getLinkedNotebookSyncState(1: string authenticationToken, 2: LinkedNotebook linkedNotebook) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  SyncChunk getLinkedNotebookSyncChunk(1: string authenticationToken, 2: LinkedNotebook linkedNotebook, 3: i32 afterUSN, 4: i32 maxEntries, 5: bool fullSyncOnly) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  list<Notebook> listNotebooks(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  Notebook getNotebook(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Notebook getDefaultNotebook(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  Notebook createNotebook(1: string authenticationToken, 2: Notebook notebook) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  i32 updateNotebook(1: string authenticationToken, 2: Notebook notebook) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 expungeNotebook(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  list<Tag> listTags(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  list<Tag> listTagsByNotebook(1: string authenticationToken, 2: string notebookGuid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Tag getTag(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Tag createTag(1: string authenticationToken, 2: Tag tag) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 updateTag(1: string authenticationToken, 2: Tag tag) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  void untagAll(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 expungeTag(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  list<SavedSearch> listSearches(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  SavedSearch getSearch(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  SavedSearch createSearch(1: string authenticationToken, 2: SavedSearch search) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  i32 updateSearch(1: string authenticationToken, 2: SavedSearch search) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 expungeSearch(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  void fileSupportTicket(1: string authenticationToken, 2: SupportTicket ticket) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  NoteList findNotes(1: string authenticationToken, 2: NoteFilter filter, 3: i32 offset, 4: i32 maxNotes) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 findNoteOffset(1: string authenticationToken, 2: NoteFilter filter, 3: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  NotesMetadataList findNotesMetadata(1: string authenticationToken, 2: NoteFilter filter, 3: i32 offset, 4: i32 maxNotes, 5: NotesMetadataResultSpec resultSpec) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  NoteCollectionCounts findNoteCounts(1: string authenticationToken, 2: NoteFilter filter, 3: bool withTrash) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Note getNote(1: string authenticationToken, 2: string guid, 3: bool withContent, 4: bool withResourcesData, 5: bool withResourcesRecognition, 6: bool withResourcesAlternateData) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Preferences getPreferences(1: string authenticationToken, 2: list<string> preferenceNames) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  i32 updatePreferences(1: string authenticationToken, 2: map<string,list<string>> preferencesToUpdate) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  LazyMap getNoteApplicationData(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  string getNoteApplicationDataEntry(1: string authenticationToken, 2: string guid, 3: string key) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 setNoteApplicationDataEntry(1: string authenticationToken, 2: string guid, 3: string key, 4: string value) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 unsetNoteApplicationDataEntry(1: string authenticationToken, 2: string guid, 3: string key) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  string getNoteContent(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  string getNoteSearchText(1: string authenticationToken, 2: string guid, 3: bool noteOnly, 4: bool tokenizeForIndexing) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  string getResourceSearchText(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  list<string> getNoteTagNames(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Note createNote(1: string authenticationToken, 2: Note note) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Note updateNote(1: string authenticationToken, 2: Note note) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 deleteNote(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 expungeNote(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 expungeNotes(1: string authenticationToken, 2: list<string> noteGuids) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 expungeInactiveNotes(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  Note copyNote(1: string authenticationToken, 2: string noteGuid, 3: string toNotebookGuid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  list<NoteVersionId> listNoteVersions(1: string authenticationToken, 2: string noteGuid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Note getNoteVersion(1: string authenticationToken, 2: string noteGuid, 3: i32 updateSequenceNum, 4: bool withResourcesData, 5: bool withResourcesRecognition, 6: bool withResourcesAlternateData) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Resource getResource(1: string authenticationToken, 2: string guid, 3: bool withData, 4: bool withRecognition, 5: bool withAttributes, 6: bool withAlternateData) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  LazyMap getResourceApplicationData(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  string getResourceApplicationDataEntry(1: string authenticationToken, 2: string guid, 3: string key) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 setResourceApplicationDataEntry(1: string authenticationToken, 2: string guid, 3: string key, 4: string value) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 unsetResourceApplicationDataEntry(1: string authenticationToken, 2: string guid, 3: string key) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  i32 updateResource(1: string authenticationToken, 2: Resource resource) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  binary getResourceData(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  Resource getResourceByHash(1: string authenticationToken, 2: string noteGuid, 3: binary contentHash, 4: bool withData, 5: bool withRecognition, 6: bool withAlternateData) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  binary getResourceRecognition(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  binary getResourceAlternateData(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  ResourceAttributes getResourceAttributes(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  list<Ad> getAds(1: string authenticationToken, 2: AdParameters adParameters) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  Ad getRandomAd(1: string authenticationToken, 2: AdParameters adParameters) throws (1: JUMAUserException userException, 2: JUMASystemException systemException),
  Notebook getPublicNotebook(1: i32 userId, 2: string publicUri) throws (1: JUMASystemException systemException, 2: JUMANotFoundException notFoundException),
  SharedNotebook createSharedNotebook(1: string authenticationToken, 2: SharedNotebook sharedNotebook) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  i32 updateSharedNotebook(1: string authenticationToken, 2: SharedNotebook sharedNotebook) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  i32 sendMessageToSharedNotebookMembers(1: string authenticationToken, 2: string notebookGuid, 3: string messageText, 4: list<string> recipients) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  list<SharedNotebook> listSharedNotebooks(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  i32 expungeSharedNotebooks(1: string authenticationToken, 2: list<i64> sharedNotebookIds) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  LinkedNotebook createLinkedNotebook(1: string authenticationToken, 2: LinkedNotebook linkedNotebook) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  i32 updateLinkedNotebook(1: string authenticationToken, 2: LinkedNotebook linkedNotebook) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  list<LinkedNotebook> listLinkedNotebooks(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  i32 expungeLinkedNotebook(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  AuthenticationResult authenticateToSharedNotebook(1: string shareKey, 2: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  SharedNotebook getSharedNotebookByAuth(1: string authenticationToken) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  void emailNote(1: string authenticationToken, 2: NoteEmailParameters parameters) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  string shareNote(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  void stopSharingNote(1: string authenticationToken, 2: string guid) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  AuthenticationResult authenticateToSharedNote(1: string guid, 2: string noteKey) throws (1: JUMAUserException userException, 2: JUMANotFoundException notFoundException, 3: JUMASystemException systemException),
  RelatedResult findRelated(1: string authenticationToken, 2: RelatedQuery query, 3: RelatedResultSpec resultSpec) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
  SearchSuggestionResult findSearchSuggestions(1: string authenticationToken, 2: SearchSuggestionQuery query, 3: SearchSuggestionResultSpec resultSpec) throws (1: JUMAUserException userException, 2: JUMASystemException systemException, 3: JUMANotFoundException notFoundException),
}

