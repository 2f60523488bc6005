#pragma once

// The call records of the note store's calls, in the interface's order.
// Argument and exception lists: see calls.h.

#include "service/api/calls.h"

namespace jandrove::juma {

#define JUMA_ARGS_NoteStore_getSyncState(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_getSyncState(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getSyncStateWithMetrics(A) \
    A(1, authenticationToken, wire::String) \
    A(2, clientMetrics, wire::Struct<ClientUsageMetrics>)
#define JUMA_EXCS_NoteStore_getSyncStateWithMetrics(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getSyncChunk(A) \
    A(1, authenticationToken, wire::String) \
    A(2, afterUSN, wire::I32) \
    A(3, maxEntries, wire::I32) \
    A(4, fullSyncOnly, wire::Bool)
#define JUMA_EXCS_NoteStore_getSyncChunk(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getFilteredSyncChunk(A) \
    A(1, authenticationToken, wire::String) \
    A(2, afterUSN, wire::I32) \
    A(3, maxEntries, wire::I32) \
    A(4, filter, wire::Struct<SyncChunkFilter>)
#define JUMA_EXCS_NoteStore_getFilteredSyncChunk(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getLinkedNotebookSyncState(A) \
    A(1, authenticationToken, wire::String) \
    A(2, linkedNotebook, wire::Struct<LinkedNotebook>)
#define JUMA_EXCS_NoteStore_getLinkedNotebookSyncState(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getLinkedNotebookSyncChunk(A) \
    A(1, authenticationToken, wire::String) \
    A(2, linkedNotebook, wire::Struct<LinkedNotebook>) \
    A(3, afterUSN, wire::I32) \
    A(4, maxEntries, wire::I32) \
    A(5, fullSyncOnly, wire::Bool)
#define JUMA_EXCS_NoteStore_getLinkedNotebookSyncChunk(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_listNotebooks(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_listNotebooks(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getDefaultNotebook(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_getDefaultNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_createNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, notebook, wire::Struct<Notebook>)
#define JUMA_EXCS_NoteStore_createNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_updateNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, notebook, wire::Struct<Notebook>)
#define JUMA_EXCS_NoteStore_updateNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_expungeNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_expungeNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_listTags(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_listTags(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_listTagsByNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, notebookGuid, wire::String)
#define JUMA_EXCS_NoteStore_listTagsByNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getTag(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getTag(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_createTag(A) \
    A(1, authenticationToken, wire::String) \
    A(2, tag, wire::Struct<Tag>)
#define JUMA_EXCS_NoteStore_createTag(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_updateTag(A) \
    A(1, authenticationToken, wire::String) \
    A(2, tag, wire::Struct<Tag>)
#define JUMA_EXCS_NoteStore_updateTag(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_untagAll(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_untagAll(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_expungeTag(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_expungeTag(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_listSearches(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_listSearches(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getSearch(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getSearch(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_createSearch(A) \
    A(1, authenticationToken, wire::String) \
    A(2, search, wire::Struct<SavedSearch>)
#define JUMA_EXCS_NoteStore_createSearch(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_updateSearch(A) \
    A(1, authenticationToken, wire::String) \
    A(2, search, wire::Struct<SavedSearch>)
#define JUMA_EXCS_NoteStore_updateSearch(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_expungeSearch(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_expungeSearch(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_fileSupportTicket(A) \
    A(1, authenticationToken, wire::String) \
    A(2, ticket, wire::Struct<SupportTicket>)
#define JUMA_EXCS_NoteStore_fileSupportTicket(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_findNotes(A) \
    A(1, authenticationToken, wire::String) \
    A(2, filter, wire::Struct<NoteFilter>) \
    A(3, offset, wire::I32) \
    A(4, maxNotes, wire::I32)
#define JUMA_EXCS_NoteStore_findNotes(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_findNoteOffset(A) \
    A(1, authenticationToken, wire::String) \
    A(2, filter, wire::Struct<NoteFilter>) \
    A(3, guid, wire::String)
#define JUMA_EXCS_NoteStore_findNoteOffset(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_findNotesMetadata(A) \
    A(1, authenticationToken, wire::String) \
    A(2, filter, wire::Struct<NoteFilter>) \
    A(3, offset, wire::I32) \
    A(4, maxNotes, wire::I32) \
    A(5, resultSpec, wire::Struct<NotesMetadataResultSpec>)
#define JUMA_EXCS_NoteStore_findNotesMetadata(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_findNoteCounts(A) \
    A(1, authenticationToken, wire::String) \
    A(2, filter, wire::Struct<NoteFilter>) \
    A(3, withTrash, wire::Bool)
#define JUMA_EXCS_NoteStore_findNoteCounts(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, withContent, wire::Bool) \
    A(4, withResourcesData, wire::Bool) \
    A(5, withResourcesRecognition, wire::Bool) \
    A(6, withResourcesAlternateData, wire::Bool)
#define JUMA_EXCS_NoteStore_getNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getPreferences(A) \
    A(1, authenticationToken, wire::String) \
    A(2, preferenceNames, wire::List<wire::String>)
#define JUMA_EXCS_NoteStore_getPreferences(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_updatePreferences(A) \
    A(1, authenticationToken, wire::String) \
    A(2, preferencesToUpdate, wire::StringListMap)
#define JUMA_EXCS_NoteStore_updatePreferences(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getNoteApplicationData(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getNoteApplicationData(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getNoteApplicationDataEntry(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, key, wire::String)
#define JUMA_EXCS_NoteStore_getNoteApplicationDataEntry(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_setNoteApplicationDataEntry(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, key, wire::String) \
    A(4, value, wire::String)
#define JUMA_EXCS_NoteStore_setNoteApplicationDataEntry(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_unsetNoteApplicationDataEntry(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, key, wire::String)
#define JUMA_EXCS_NoteStore_unsetNoteApplicationDataEntry(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getNoteContent(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getNoteContent(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getNoteSearchText(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, noteOnly, wire::Bool) \
    A(4, tokenizeForIndexing, wire::Bool)
#define JUMA_EXCS_NoteStore_getNoteSearchText(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceSearchText(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getResourceSearchText(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getNoteTagNames(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getNoteTagNames(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_createNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, note, wire::Struct<Note>)
#define JUMA_EXCS_NoteStore_createNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_updateNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, note, wire::Struct<Note>)
#define JUMA_EXCS_NoteStore_updateNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_deleteNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_deleteNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_expungeNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_expungeNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_expungeNotes(A) \
    A(1, authenticationToken, wire::String) \
    A(2, noteGuids, wire::List<wire::String>)
#define JUMA_EXCS_NoteStore_expungeNotes(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_expungeInactiveNotes(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_expungeInactiveNotes(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_copyNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, noteGuid, wire::String) \
    A(3, toNotebookGuid, wire::String)
#define JUMA_EXCS_NoteStore_copyNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_listNoteVersions(A) \
    A(1, authenticationToken, wire::String) \
    A(2, noteGuid, wire::String)
#define JUMA_EXCS_NoteStore_listNoteVersions(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getNoteVersion(A) \
    A(1, authenticationToken, wire::String) \
    A(2, noteGuid, wire::String) \
    A(3, updateSequenceNum, wire::I32) \
    A(4, withResourcesData, wire::Bool) \
    A(5, withResourcesRecognition, wire::Bool) \
    A(6, withResourcesAlternateData, wire::Bool)
#define JUMA_EXCS_NoteStore_getNoteVersion(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResource(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, withData, wire::Bool) \
    A(4, withRecognition, wire::Bool) \
    A(5, withAttributes, wire::Bool) \
    A(6, withAlternateData, wire::Bool)
#define JUMA_EXCS_NoteStore_getResource(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceApplicationData(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getResourceApplicationData(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceApplicationDataEntry(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, key, wire::String)
#define JUMA_EXCS_NoteStore_getResourceApplicationDataEntry(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_setResourceApplicationDataEntry(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, key, wire::String) \
    A(4, value, wire::String)
#define JUMA_EXCS_NoteStore_setResourceApplicationDataEntry(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_unsetResourceApplicationDataEntry(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String) \
    A(3, key, wire::String)
#define JUMA_EXCS_NoteStore_unsetResourceApplicationDataEntry(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_updateResource(A) \
    A(1, authenticationToken, wire::String) \
    A(2, resource, wire::Struct<Resource>)
#define JUMA_EXCS_NoteStore_updateResource(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceData(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getResourceData(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceByHash(A) \
    A(1, authenticationToken, wire::String) \
    A(2, noteGuid, wire::String) \
    A(3, contentHash, wire::Binary) \
    A(4, withData, wire::Bool) \
    A(5, withRecognition, wire::Bool) \
    A(6, withAlternateData, wire::Bool)
#define JUMA_EXCS_NoteStore_getResourceByHash(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceRecognition(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getResourceRecognition(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceAlternateData(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getResourceAlternateData(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getResourceAttributes(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_getResourceAttributes(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_getAds(A) \
    A(1, authenticationToken, wire::String) \
    A(2, adParameters, wire::Struct<AdParameters>)
#define JUMA_EXCS_NoteStore_getAds(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getRandomAd(A) \
    A(1, authenticationToken, wire::String) \
    A(2, adParameters, wire::Struct<AdParameters>)
#define JUMA_EXCS_NoteStore_getRandomAd(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getPublicNotebook(A) \
    A(1, userId, wire::I32) \
    A(2, publicUri, wire::String)
#define JUMA_EXCS_NoteStore_getPublicNotebook(E) \
    E(1, systemException, JUMASystemException) \
    E(2, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_createSharedNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, sharedNotebook, wire::Struct<SharedNotebook>)
#define JUMA_EXCS_NoteStore_createSharedNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_updateSharedNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, sharedNotebook, wire::Struct<SharedNotebook>)
#define JUMA_EXCS_NoteStore_updateSharedNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_sendMessageToSharedNotebookMembers(A) \
    A(1, authenticationToken, wire::String) \
    A(2, notebookGuid, wire::String) \
    A(3, messageText, wire::String) \
    A(4, recipients, wire::List<wire::String>)
#define JUMA_EXCS_NoteStore_sendMessageToSharedNotebookMembers(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_listSharedNotebooks(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_listSharedNotebooks(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_expungeSharedNotebooks(A) \
    A(1, authenticationToken, wire::String) \
    A(2, sharedNotebookIds, wire::List<wire::I64>)
#define JUMA_EXCS_NoteStore_expungeSharedNotebooks(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_createLinkedNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, linkedNotebook, wire::Struct<LinkedNotebook>)
#define JUMA_EXCS_NoteStore_createLinkedNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_updateLinkedNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, linkedNotebook, wire::Struct<LinkedNotebook>)
#define JUMA_EXCS_NoteStore_updateLinkedNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_listLinkedNotebooks(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_listLinkedNotebooks(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_expungeLinkedNotebook(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_expungeLinkedNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_authenticateToSharedNotebook(A) \
    A(1, shareKey, wire::String) \
    A(2, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_authenticateToSharedNotebook(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_getSharedNotebookByAuth(A) \
    A(1, authenticationToken, wire::String)
#define JUMA_EXCS_NoteStore_getSharedNotebookByAuth(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_emailNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, parameters, wire::Struct<NoteEmailParameters>)
#define JUMA_EXCS_NoteStore_emailNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_shareNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_shareNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_stopSharingNote(A) \
    A(1, authenticationToken, wire::String) \
    A(2, guid, wire::String)
#define JUMA_EXCS_NoteStore_stopSharingNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_authenticateToSharedNote(A) \
    A(1, guid, wire::String) \
    A(2, noteKey, wire::String)
#define JUMA_EXCS_NoteStore_authenticateToSharedNote(E) \
    E(1, userException, JUMAUserException) \
    E(2, notFoundException, JUMANotFoundException) \
    E(3, systemException, JUMASystemException)

#define JUMA_ARGS_NoteStore_findRelated(A) \
    A(1, authenticationToken, wire::String) \
    A(2, query, wire::Struct<RelatedQuery>) \
    A(3, resultSpec, wire::Struct<RelatedResultSpec>)
#define JUMA_EXCS_NoteStore_findRelated(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_ARGS_NoteStore_findSearchSuggestions(A) \
    A(1, authenticationToken, wire::String) \
    A(2, query, wire::Struct<SearchSuggestionQuery>) \
    A(3, resultSpec, wire::Struct<SearchSuggestionResultSpec>)
#define JUMA_EXCS_NoteStore_findSearchSuggestions(E) \
    E(1, userException, JUMAUserException) \
    E(2, systemException, JUMASystemException) \
    E(3, notFoundException, JUMANotFoundException)

#define JUMA_NOTESTORE_CALLS(C, S, V) \
    C(NoteStore, getSyncState, JUMA_ARGS_NoteStore_getSyncState, wire::Struct<SyncState>, JUMA_EXCS_NoteStore_getSyncState) \
    C(NoteStore, getSyncStateWithMetrics, JUMA_ARGS_NoteStore_getSyncStateWithMetrics, wire::Struct<SyncState>, JUMA_EXCS_NoteStore_getSyncStateWithMetrics) \
    C(NoteStore, getSyncChunk, JUMA_ARGS_NoteStore_getSyncChunk, wire::Struct<SyncChunk>, JUMA_EXCS_NoteStore_getSyncChunk) \
    C(NoteStore, getFilteredSyncChunk, JUMA_ARGS_NoteStore_getFilteredSyncChunk, wire::Struct<SyncChunk>, JUMA_EXCS_NoteStore_getFilteredSyncChunk) \
    C(NoteStore, getLinkedNotebookSyncState, JUMA_ARGS_NoteStore_getLinkedNotebookSyncState, wire::Struct<SyncState>, JUMA_EXCS_NoteStore_getLinkedNotebookSyncState) \
    C(NoteStore, getLinkedNotebookSyncChunk, JUMA_ARGS_NoteStore_getLinkedNotebookSyncChunk, wire::Struct<SyncChunk>, JUMA_EXCS_NoteStore_getLinkedNotebookSyncChunk) \
    C(NoteStore, listNotebooks, JUMA_ARGS_NoteStore_listNotebooks, wire::List<wire::Struct<Notebook>>, JUMA_EXCS_NoteStore_listNotebooks) \
    C(NoteStore, getNotebook, JUMA_ARGS_NoteStore_getNotebook, wire::Struct<Notebook>, JUMA_EXCS_NoteStore_getNotebook) \
    C(NoteStore, getDefaultNotebook, JUMA_ARGS_NoteStore_getDefaultNotebook, wire::Struct<Notebook>, JUMA_EXCS_NoteStore_getDefaultNotebook) \
    C(NoteStore, createNotebook, JUMA_ARGS_NoteStore_createNotebook, wire::Struct<Notebook>, JUMA_EXCS_NoteStore_createNotebook) \
    S(NoteStore, updateNotebook, JUMA_ARGS_NoteStore_updateNotebook, wire::I32, JUMA_EXCS_NoteStore_updateNotebook) \
    S(NoteStore, expungeNotebook, JUMA_ARGS_NoteStore_expungeNotebook, wire::I32, JUMA_EXCS_NoteStore_expungeNotebook) \
    C(NoteStore, listTags, JUMA_ARGS_NoteStore_listTags, wire::List<wire::Struct<Tag>>, JUMA_EXCS_NoteStore_listTags) \
    C(NoteStore, listTagsByNotebook, JUMA_ARGS_NoteStore_listTagsByNotebook, wire::List<wire::Struct<Tag>>, JUMA_EXCS_NoteStore_listTagsByNotebook) \
    C(NoteStore, getTag, JUMA_ARGS_NoteStore_getTag, wire::Struct<Tag>, JUMA_EXCS_NoteStore_getTag) \
    C(NoteStore, createTag, JUMA_ARGS_NoteStore_createTag, wire::Struct<Tag>, JUMA_EXCS_NoteStore_createTag) \
    S(NoteStore, updateTag, JUMA_ARGS_NoteStore_updateTag, wire::I32, JUMA_EXCS_NoteStore_updateTag) \
    V(NoteStore, untagAll, JUMA_ARGS_NoteStore_untagAll, JUMA_EXCS_NoteStore_untagAll) \
    S(NoteStore, expungeTag, JUMA_ARGS_NoteStore_expungeTag, wire::I32, JUMA_EXCS_NoteStore_expungeTag) \
    C(NoteStore, listSearches, JUMA_ARGS_NoteStore_listSearches, wire::List<wire::Struct<SavedSearch>>, JUMA_EXCS_NoteStore_listSearches) \
    C(NoteStore, getSearch, JUMA_ARGS_NoteStore_getSearch, wire::Struct<SavedSearch>, JUMA_EXCS_NoteStore_getSearch) \
    C(NoteStore, createSearch, JUMA_ARGS_NoteStore_createSearch, wire::Struct<SavedSearch>, JUMA_EXCS_NoteStore_createSearch) \
    S(NoteStore, updateSearch, JUMA_ARGS_NoteStore_updateSearch, wire::I32, JUMA_EXCS_NoteStore_updateSearch) \
    S(NoteStore, expungeSearch, JUMA_ARGS_NoteStore_expungeSearch, wire::I32, JUMA_EXCS_NoteStore_expungeSearch) \
    V(NoteStore, fileSupportTicket, JUMA_ARGS_NoteStore_fileSupportTicket, JUMA_EXCS_NoteStore_fileSupportTicket) \
    C(NoteStore, findNotes, JUMA_ARGS_NoteStore_findNotes, wire::Struct<NoteList>, JUMA_EXCS_NoteStore_findNotes) \
    S(NoteStore, findNoteOffset, JUMA_ARGS_NoteStore_findNoteOffset, wire::I32, JUMA_EXCS_NoteStore_findNoteOffset) \
    C(NoteStore, findNotesMetadata, JUMA_ARGS_NoteStore_findNotesMetadata, wire::Struct<NotesMetadataList>, JUMA_EXCS_NoteStore_findNotesMetadata) \
    C(NoteStore, findNoteCounts, JUMA_ARGS_NoteStore_findNoteCounts, wire::Struct<NoteCollectionCounts>, JUMA_EXCS_NoteStore_findNoteCounts) \
    C(NoteStore, getNote, JUMA_ARGS_NoteStore_getNote, wire::Struct<Note>, JUMA_EXCS_NoteStore_getNote) \
    C(NoteStore, getPreferences, JUMA_ARGS_NoteStore_getPreferences, wire::Struct<Preferences>, JUMA_EXCS_NoteStore_getPreferences) \
    S(NoteStore, updatePreferences, JUMA_ARGS_NoteStore_updatePreferences, wire::I32, JUMA_EXCS_NoteStore_updatePreferences) \
    C(NoteStore, getNoteApplicationData, JUMA_ARGS_NoteStore_getNoteApplicationData, wire::Struct<LazyMap>, JUMA_EXCS_NoteStore_getNoteApplicationData) \
    C(NoteStore, getNoteApplicationDataEntry, JUMA_ARGS_NoteStore_getNoteApplicationDataEntry, wire::String, JUMA_EXCS_NoteStore_getNoteApplicationDataEntry) \
    S(NoteStore, setNoteApplicationDataEntry, JUMA_ARGS_NoteStore_setNoteApplicationDataEntry, wire::I32, JUMA_EXCS_NoteStore_setNoteApplicationDataEntry) \
    S(NoteStore, unsetNoteApplicationDataEntry, JUMA_ARGS_NoteStore_unsetNoteApplicationDataEntry, wire::I32, JUMA_EXCS_NoteStore_unsetNoteApplicationDataEntry) \
    C(NoteStore, getNoteContent, JUMA_ARGS_NoteStore_getNoteContent, wire::String, JUMA_EXCS_NoteStore_getNoteContent) \
    C(NoteStore, getNoteSearchText, JUMA_ARGS_NoteStore_getNoteSearchText, wire::String, JUMA_EXCS_NoteStore_getNoteSearchText) \
    C(NoteStore, getResourceSearchText, JUMA_ARGS_NoteStore_getResourceSearchText, wire::String, JUMA_EXCS_NoteStore_getResourceSearchText) \
    C(NoteStore, getNoteTagNames, JUMA_ARGS_NoteStore_getNoteTagNames, wire::List<wire::String>, JUMA_EXCS_NoteStore_getNoteTagNames) \
    C(NoteStore, createNote, JUMA_ARGS_NoteStore_createNote, wire::Struct<Note>, JUMA_EXCS_NoteStore_createNote) \
    C(NoteStore, updateNote, JUMA_ARGS_NoteStore_updateNote, wire::Struct<Note>, JUMA_EXCS_NoteStore_updateNote) \
    S(NoteStore, deleteNote, JUMA_ARGS_NoteStore_deleteNote, wire::I32, JUMA_EXCS_NoteStore_deleteNote) \
    S(NoteStore, expungeNote, JUMA_ARGS_NoteStore_expungeNote, wire::I32, JUMA_EXCS_NoteStore_expungeNote) \
    S(NoteStore, expungeNotes, JUMA_ARGS_NoteStore_expungeNotes, wire::I32, JUMA_EXCS_NoteStore_expungeNotes) \
    S(NoteStore, expungeInactiveNotes, JUMA_ARGS_NoteStore_expungeInactiveNotes, wire::I32, JUMA_EXCS_NoteStore_expungeInactiveNotes) \
    C(NoteStore, copyNote, JUMA_ARGS_NoteStore_copyNote, wire::Struct<Note>, JUMA_EXCS_NoteStore_copyNote) \
    C(NoteStore, listNoteVersions, JUMA_ARGS_NoteStore_listNoteVersions, wire::List<wire::Struct<NoteVersionId>>, JUMA_EXCS_NoteStore_listNoteVersions) \
    C(NoteStore, getNoteVersion, JUMA_ARGS_NoteStore_getNoteVersion, wire::Struct<Note>, JUMA_EXCS_NoteStore_getNoteVersion) \
    C(NoteStore, getResource, JUMA_ARGS_NoteStore_getResource, wire::Struct<Resource>, JUMA_EXCS_NoteStore_getResource) \
    C(NoteStore, getResourceApplicationData, JUMA_ARGS_NoteStore_getResourceApplicationData, wire::Struct<LazyMap>, JUMA_EXCS_NoteStore_getResourceApplicationData) \
    C(NoteStore, getResourceApplicationDataEntry, JUMA_ARGS_NoteStore_getResourceApplicationDataEntry, wire::String, JUMA_EXCS_NoteStore_getResourceApplicationDataEntry) \
    S(NoteStore, setResourceApplicationDataEntry, JUMA_ARGS_NoteStore_setResourceApplicationDataEntry, wire::I32, JUMA_EXCS_NoteStore_setResourceApplicationDataEntry) \
    S(NoteStore, unsetResourceApplicationDataEntry, JUMA_ARGS_NoteStore_unsetResourceApplicationDataEntry, wire::I32, JUMA_EXCS_NoteStore_unsetResourceApplicationDataEntry) \
    S(NoteStore, updateResource, JUMA_ARGS_NoteStore_updateResource, wire::I32, JUMA_EXCS_NoteStore_updateResource) \
    C(NoteStore, getResourceData, JUMA_ARGS_NoteStore_getResourceData, wire::Binary, JUMA_EXCS_NoteStore_getResourceData) \
    C(NoteStore, getResourceByHash, JUMA_ARGS_NoteStore_getResourceByHash, wire::Struct<Resource>, JUMA_EXCS_NoteStore_getResourceByHash) \
    C(NoteStore, getResourceRecognition, JUMA_ARGS_NoteStore_getResourceRecognition, wire::Binary, JUMA_EXCS_NoteStore_getResourceRecognition) \
    C(NoteStore, getResourceAlternateData, JUMA_ARGS_NoteStore_getResourceAlternateData, wire::Binary, JUMA_EXCS_NoteStore_getResourceAlternateData) \
    C(NoteStore, getResourceAttributes, JUMA_ARGS_NoteStore_getResourceAttributes, wire::Struct<ResourceAttributes>, JUMA_EXCS_NoteStore_getResourceAttributes) \
    C(NoteStore, getAds, JUMA_ARGS_NoteStore_getAds, wire::List<wire::Struct<Ad>>, JUMA_EXCS_NoteStore_getAds) \
    C(NoteStore, getRandomAd, JUMA_ARGS_NoteStore_getRandomAd, wire::Struct<Ad>, JUMA_EXCS_NoteStore_getRandomAd) \
    C(NoteStore, getPublicNotebook, JUMA_ARGS_NoteStore_getPublicNotebook, wire::Struct<Notebook>, JUMA_EXCS_NoteStore_getPublicNotebook) \
    C(NoteStore, createSharedNotebook, JUMA_ARGS_NoteStore_createSharedNotebook, wire::Struct<SharedNotebook>, JUMA_EXCS_NoteStore_createSharedNotebook) \
    S(NoteStore, updateSharedNotebook, JUMA_ARGS_NoteStore_updateSharedNotebook, wire::I32, JUMA_EXCS_NoteStore_updateSharedNotebook) \
    S(NoteStore, sendMessageToSharedNotebookMembers, JUMA_ARGS_NoteStore_sendMessageToSharedNotebookMembers, wire::I32, JUMA_EXCS_NoteStore_sendMessageToSharedNotebookMembers) \
    C(NoteStore, listSharedNotebooks, JUMA_ARGS_NoteStore_listSharedNotebooks, wire::List<wire::Struct<SharedNotebook>>, JUMA_EXCS_NoteStore_listSharedNotebooks) \
    S(NoteStore, expungeSharedNotebooks, JUMA_ARGS_NoteStore_expungeSharedNotebooks, wire::I32, JUMA_EXCS_NoteStore_expungeSharedNotebooks) \
    C(NoteStore, createLinkedNotebook, JUMA_ARGS_NoteStore_createLinkedNotebook, wire::Struct<LinkedNotebook>, JUMA_EXCS_NoteStore_createLinkedNotebook) \
    S(NoteStore, updateLinkedNotebook, JUMA_ARGS_NoteStore_updateLinkedNotebook, wire::I32, JUMA_EXCS_NoteStore_updateLinkedNotebook) \
    C(NoteStore, listLinkedNotebooks, JUMA_ARGS_NoteStore_listLinkedNotebooks, wire::List<wire::Struct<LinkedNotebook>>, JUMA_EXCS_NoteStore_listLinkedNotebooks) \
    S(NoteStore, expungeLinkedNotebook, JUMA_ARGS_NoteStore_expungeLinkedNotebook, wire::I32, JUMA_EXCS_NoteStore_expungeLinkedNotebook) \
    C(NoteStore, authenticateToSharedNotebook, JUMA_ARGS_NoteStore_authenticateToSharedNotebook, wire::Struct<AuthenticationResult>, JUMA_EXCS_NoteStore_authenticateToSharedNotebook) \
    C(NoteStore, getSharedNotebookByAuth, JUMA_ARGS_NoteStore_getSharedNotebookByAuth, wire::Struct<SharedNotebook>, JUMA_EXCS_NoteStore_getSharedNotebookByAuth) \
    V(NoteStore, emailNote, JUMA_ARGS_NoteStore_emailNote, JUMA_EXCS_NoteStore_emailNote) \
    C(NoteStore, shareNote, JUMA_ARGS_NoteStore_shareNote, wire::String, JUMA_EXCS_NoteStore_shareNote) \
    V(NoteStore, stopSharingNote, JUMA_ARGS_NoteStore_stopSharingNote, JUMA_EXCS_NoteStore_stopSharingNote) \
    C(NoteStore, authenticateToSharedNote, JUMA_ARGS_NoteStore_authenticateToSharedNote, wire::Struct<AuthenticationResult>, JUMA_EXCS_NoteStore_authenticateToSharedNote) \
    C(NoteStore, findRelated, JUMA_ARGS_NoteStore_findRelated, wire::Struct<RelatedResult>, JUMA_EXCS_NoteStore_findRelated) \
    C(NoteStore, findSearchSuggestions, JUMA_ARGS_NoteStore_findSearchSuggestions, wire::Struct<SearchSuggestionResult>, JUMA_EXCS_NoteStore_findSearchSuggestions)

JUMA_NOTESTORE_CALLS(JUMA_DECLARE_CALL, JUMA_DECLARE_CALL, JUMA_DECLARE_VOID_CALL)

} // namespace jandrove::juma
