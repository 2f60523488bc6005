#pragma once

// Notebooks, tags, saved searches and notebook sharing.
// Field lists: see record.h.

#include "service/api/record.h"
#include "service/api/user_types.h"

namespace jandrove::juma {

#define JUMA_FIELDS_NotebookRestrictions(F) \
    F(1, noReadNotes, wire::Bool, optional) \
    F(2, noCreateNotes, wire::Bool, optional) \
    F(3, noUpdateNotes, wire::Bool, optional) \
    F(4, noExpungeNotes, wire::Bool, optional) \
    F(5, noShareNotes, wire::Bool, optional) \
    F(6, noEmailNotes, wire::Bool, optional) \
    F(7, noSendMessageToRecipients, wire::Bool, optional) \
    F(8, noUpdateNotebook, wire::Bool, optional) \
    F(9, noExpungeNotebook, wire::Bool, optional) \
    F(10, noSetDefaultNotebook, wire::Bool, optional) \
    F(11, noSetNotebookStack, wire::Bool, optional) \
    F(12, noPublishToPublic, wire::Bool, optional) \
    F(13, noPublishToBusinessLibrary, wire::Bool, optional) \
    F(14, noCreateTags, wire::Bool, optional) \
    F(15, noUpdateTags, wire::Bool, optional) \
    F(16, noExpungeTags, wire::Bool, optional) \
    F(17, noSetParentTag, wire::Bool, optional) \
    F(18, noCreateSharedNotebooks, wire::Bool, optional) \
    F(19, updateWhichSharedNotebookRestrictions, wire::I32, optional) \
    F(20, expungeWhichSharedNotebookRestrictions, wire::I32, optional)

#define JUMA_FIELDS_Publishing(F) \
    F(1, uri, wire::String, optional) \
    F(2, order, wire::I32, optional) \
    F(3, ascending, wire::Bool, optional) \
    F(4, publicDescription, wire::String, optional)

#define JUMA_FIELDS_BusinessNotebook(F) \
    F(1, notebookDescription, wire::String, optional) \
    F(2, privilege, wire::I32, optional) \
    F(3, recommended, wire::Bool, optional)

#define JUMA_FIELDS_SharedNotebook(F) \
    F(1, id, wire::I64, optional) \
    F(2, userId, wire::I32, optional) \
    F(3, notebookGuid, wire::String, optional) \
    F(4, email, wire::String, optional) \
    F(5, notebookModifiable, wire::Bool, optional) \
    F(6, requireLogin, wire::Bool, optional) \
    F(7, serviceCreated, wire::I64, optional) \
    F(10, serviceUpdated, wire::I64, optional) \
    F(8, shareKey, wire::String, optional) \
    F(9, username, wire::String, optional) \
    F(11, privilege, wire::I32, optional) \
    F(12, allowPreview, wire::Bool, optional)

#define JUMA_FIELDS_Notebook(F) \
    F(1, guid, wire::String, optional) \
    F(2, name, wire::String, optional) \
    F(5, updateSequenceNum, wire::I32, optional) \
    F(6, defaultNotebook, wire::Bool, optional) \
    F(7, serviceCreated, wire::I64, optional) \
    F(8, serviceUpdated, wire::I64, optional) \
    F(10, publishing, wire::Struct<Publishing>, optional) \
    F(11, published, wire::Bool, optional) \
    F(12, stack, wire::String, optional) \
    F(13, sharedNotebookIds, wire::List<wire::I64>, optional) \
    F(14, sharedNotebooks, wire::List<wire::Struct<SharedNotebook>>, optional) \
    F(15, businessNotebook, wire::Struct<BusinessNotebook>, optional) \
    F(16, contact, wire::Struct<User>, optional) \
    F(17, restrictions, wire::Struct<NotebookRestrictions>, optional)

#define JUMA_FIELDS_LinkedNotebook(F) \
    F(2, shareName, wire::String, optional) \
    F(3, username, wire::String, optional) \
    F(4, shardId, wire::String, optional) \
    F(5, shareKey, wire::String, optional) \
    F(6, uri, wire::String, optional) \
    F(7, guid, wire::String, optional) \
    F(8, updateSequenceNum, wire::I32, optional) \
    F(9, noteStoreUrl, wire::String, optional) \
    F(10, webApiUrlPrefix, wire::String, optional) \
    F(11, stack, wire::String, optional) \
    F(12, businessId, wire::I32, optional)

#define JUMA_FIELDS_NotebookDescriptor(F) \
    F(1, guid, wire::String, optional) \
    F(2, notebookDisplayName, wire::String, optional) \
    F(3, contactName, wire::String, optional) \
    F(4, hasSharedNotebook, wire::Bool, optional) \
    F(5, joinedUserCount, wire::I32, optional)

#define JUMA_FIELDS_Tag(F) \
    F(1, guid, wire::String, optional) \
    F(2, name, wire::String, optional) \
    F(3, parentGuid, wire::String, optional) \
    F(4, updateSequenceNum, wire::I32, optional)

#define JUMA_FIELDS_SavedSearchScope(F) \
    F(1, includeAccount, wire::Bool, optional) \
    F(2, includePersonalLinkedNotebooks, wire::Bool, optional) \
    F(3, includeBusinessLinkedNotebooks, wire::Bool, optional)

#define JUMA_FIELDS_SavedSearch(F) \
    F(1, guid, wire::String, optional) \
    F(2, name, wire::String, optional) \
    F(3, query, wire::String, optional) \
    F(4, format, wire::I32, optional) \
    F(5, updateSequenceNum, wire::I32, optional) \
    F(6, scope, wire::Struct<SavedSearchScope>, optional)

#define JUMA_NOTEBOOK_RECORDS(X) \
    X(NotebookRestrictions, JUMA_FIELDS_NotebookRestrictions) \
    X(Publishing, JUMA_FIELDS_Publishing) \
    X(BusinessNotebook, JUMA_FIELDS_BusinessNotebook) \
    X(SharedNotebook, JUMA_FIELDS_SharedNotebook) \
    X(Notebook, JUMA_FIELDS_Notebook) \
    X(LinkedNotebook, JUMA_FIELDS_LinkedNotebook) \
    X(NotebookDescriptor, JUMA_FIELDS_NotebookDescriptor) \
    X(Tag, JUMA_FIELDS_Tag) \
    X(SavedSearchScope, JUMA_FIELDS_SavedSearchScope) \
    X(SavedSearch, JUMA_FIELDS_SavedSearch)

JUMA_NOTEBOOK_RECORDS(JUMA_DECLARE_RECORD)

} // namespace jandrove::juma
