#pragma once

// Synchronisation state and blocks, preferences, note searches and usage metrics.
// Field lists: see record.h.

#include "service/api/record.h"
#include "service/api/note_types.h"
#include "service/api/notebook_types.h"

namespace jandrove::juma {

#define JUMA_FIELDS_SyncState(F) \
    F(1, currentTime, wire::I64, required) \
    F(2, fullSyncBefore, wire::I64, required) \
    F(3, updateCount, wire::I32, required) \
    F(4, uploaded, wire::I64, optional)

#define JUMA_FIELDS_SyncChunkFilter(F) \
    F(1, includeNotes, wire::Bool, optional) \
    F(2, includeNoteResources, wire::Bool, optional) \
    F(3, includeNoteAttributes, wire::Bool, optional) \
    F(4, includeNotebooks, wire::Bool, optional) \
    F(5, includeTags, wire::Bool, optional) \
    F(6, includeSearches, wire::Bool, optional) \
    F(7, includeResources, wire::Bool, optional) \
    F(8, includeLinkedNotebooks, wire::Bool, optional) \
    F(9, includeExpunged, wire::Bool, optional) \
    F(10, includeNoteApplicationDataFullMap, wire::Bool, optional) \
    F(12, includeResourceApplicationDataFullMap, wire::Bool, optional) \
    F(13, includeNoteResourceApplicationDataFullMap, wire::Bool, optional) \
    F(14, includePreferences, wire::Bool, optional) \
    F(11, requireNoteContentClass, wire::String, optional)

#define JUMA_FIELDS_Preferences(F) \
    F(1, updateSequenceNum, wire::I32, optional) \
    F(2, preferences, wire::StringListMap, optional)

#define JUMA_FIELDS_SyncChunk(F) \
    F(1, currentTime, wire::I64, required) \
    F(2, chunkHighUSN, wire::I32, optional) \
    F(3, updateCount, wire::I32, required) \
    F(4, notes, wire::List<wire::Struct<Note>>, optional) \
    F(5, notebooks, wire::List<wire::Struct<Notebook>>, optional) \
    F(6, tags, wire::List<wire::Struct<Tag>>, optional) \
    F(7, searches, wire::List<wire::Struct<SavedSearch>>, optional) \
    F(8, resources, wire::List<wire::Struct<Resource>>, optional) \
    F(9, expungedNotes, wire::List<wire::String>, optional) \
    F(10, expungedNotebooks, wire::List<wire::String>, optional) \
    F(11, expungedTags, wire::List<wire::String>, optional) \
    F(12, expungedSearches, wire::List<wire::String>, optional) \
    F(13, linkedNotebooks, wire::List<wire::Struct<LinkedNotebook>>, optional) \
    F(14, expungedLinkedNotebooks, wire::List<wire::String>, optional) \
    F(15, preferences, wire::Struct<Preferences>, optional)

#define JUMA_FIELDS_NoteFilter(F) \
    F(1, order, wire::I32, optional) \
    F(2, ascending, wire::Bool, optional) \
    F(3, words, wire::String, optional) \
    F(4, notebookGuid, wire::String, optional) \
    F(5, tagGuids, wire::List<wire::String>, optional) \
    F(6, timeZone, wire::String, optional) \
    F(7, inactive, wire::Bool, optional) \
    F(8, emphasized, wire::String, optional)

#define JUMA_FIELDS_NoteList(F) \
    F(1, startIndex, wire::I32, required) \
    F(2, totalNotes, wire::I32, required) \
    F(3, notes, wire::List<wire::Struct<Note>>, required) \
    F(4, stoppedWords, wire::List<wire::String>, optional) \
    F(5, searchedWords, wire::List<wire::String>, optional) \
    F(6, updateCount, wire::I32, optional)

#define JUMA_FIELDS_NoteMetadata(F) \
    F(1, guid, wire::String, required) \
    F(2, title, wire::String, optional) \
    F(5, contentLength, wire::I32, optional) \
    F(6, created, wire::I64, optional) \
    F(7, updated, wire::I64, optional) \
    F(8, deleted, wire::I64, optional) \
    F(10, updateSequenceNum, wire::I32, optional) \
    F(11, notebookGuid, wire::String, optional) \
    F(12, tagGuids, wire::List<wire::String>, optional) \
    F(14, attributes, wire::Struct<NoteAttributes>, optional) \
    F(20, largestResourceMime, wire::String, optional) \
    F(21, largestResourceSize, wire::I32, optional)

#define JUMA_FIELDS_NotesMetadataList(F) \
    F(1, startIndex, wire::I32, required) \
    F(2, totalNotes, wire::I32, required) \
    F(3, notes, wire::List<wire::Struct<NoteMetadata>>, required) \
    F(4, stoppedWords, wire::List<wire::String>, optional) \
    F(5, searchedWords, wire::List<wire::String>, optional) \
    F(6, updateCount, wire::I32, optional)

#define JUMA_FIELDS_NotesMetadataResultSpec(F) \
    F(2, includeTitle, wire::Bool, optional) \
    F(5, includeContentLength, wire::Bool, optional) \
    F(6, includeCreated, wire::Bool, optional) \
    F(7, includeUpdated, wire::Bool, optional) \
    F(8, includeDeleted, wire::Bool, optional) \
    F(10, includeUpdateSequenceNum, wire::Bool, optional) \
    F(11, includeNotebookGuid, wire::Bool, optional) \
    F(12, includeTagGuids, wire::Bool, optional) \
    F(14, includeAttributes, wire::Bool, optional) \
    F(20, includeLargestResourceMime, wire::Bool, optional) \
    F(21, includeLargestResourceSize, wire::Bool, optional)

#define JUMA_FIELDS_NoteCollectionCounts(F) \
    F(1, notebookCounts, wire::StringI32Map, optional) \
    F(2, tagCounts, wire::StringI32Map, optional) \
    F(3, trashCount, wire::I32, optional)

#define JUMA_FIELDS_NoteVersionId(F) \
    F(1, updateSequenceNum, wire::I32, required) \
    F(2, updated, wire::I64, required) \
    F(3, saved, wire::I64, required) \
    F(4, title, wire::String, required)

#define JUMA_FIELDS_ClientUsageMetrics(F) \
    F(1, sessions, wire::I32, optional) \
    F(2, subjectConsumerKey, wire::String, optional) \
    F(3, subjectConsumerSecret, wire::String, optional)

#define JUMA_SYNC_RECORDS(X) \
    X(SyncState, JUMA_FIELDS_SyncState) \
    X(SyncChunkFilter, JUMA_FIELDS_SyncChunkFilter) \
    X(Preferences, JUMA_FIELDS_Preferences) \
    X(SyncChunk, JUMA_FIELDS_SyncChunk) \
    X(NoteFilter, JUMA_FIELDS_NoteFilter) \
    X(NoteList, JUMA_FIELDS_NoteList) \
    X(NoteMetadata, JUMA_FIELDS_NoteMetadata) \
    X(NotesMetadataList, JUMA_FIELDS_NotesMetadataList) \
    X(NotesMetadataResultSpec, JUMA_FIELDS_NotesMetadataResultSpec) \
    X(NoteCollectionCounts, JUMA_FIELDS_NoteCollectionCounts) \
    X(NoteVersionId, JUMA_FIELDS_NoteVersionId) \
    X(ClientUsageMetrics, JUMA_FIELDS_ClientUsageMetrics)

JUMA_SYNC_RECORDS(JUMA_DECLARE_RECORD)

} // namespace jandrove::juma
