#pragma once

// Search suggestions, related content, note e-mail, support tickets and advertisements.
// Field lists: see record.h.

#include "service/api/record.h"
#include "service/api/note_types.h"
#include "service/api/notebook_types.h"
#include "service/api/sync_types.h"

namespace jandrove::juma {

#define JUMA_FIELDS_SearchSuggestion(F) \
    F(1, suggestionText, wire::String, default)

#define JUMA_FIELDS_SearchSuggestionQuery(F) \
    F(1, prefix, wire::String, optional) \
    F(2, contextFilter, wire::Struct<NoteFilter>, optional)

#define JUMA_FIELDS_SearchSuggestionResultSpec(F) \
    F(1, maxTypeAheadSuggestions, wire::I32, optional)

#define JUMA_FIELDS_SearchSuggestionResult(F) \
    F(1, typeAheadSuggestions, wire::List<wire::Struct<SearchSuggestion>>, optional)

#define JUMA_FIELDS_RelatedQuery(F) \
    F(1, noteGuid, wire::String, optional) \
    F(2, plainText, wire::String, optional) \
    F(3, filter, wire::Struct<NoteFilter>, optional)

#define JUMA_FIELDS_RelatedResultSpec(F) \
    F(1, maxNotes, wire::I32, optional) \
    F(2, maxNotebooks, wire::I32, optional) \
    F(3, maxTags, wire::I32, optional) \
    F(4, writableNotebooksOnly, wire::Bool, optional) \
    F(5, includeContainingNotebooks, wire::Bool, optional) \
    F(6, includeDebugInfo, wire::Bool, optional)

#define JUMA_FIELDS_RelatedResult(F) \
    F(1, notes, wire::List<wire::Struct<Note>>, optional) \
    F(2, notebooks, wire::List<wire::Struct<Notebook>>, optional) \
    F(3, tags, wire::List<wire::Struct<Tag>>, optional) \
    F(4, containingNotebooks, wire::List<wire::Struct<NotebookDescriptor>>, optional) \
    F(5, debugInfo, wire::String, optional)

#define JUMA_FIELDS_NoteEmailParameters(F) \
    F(1, guid, wire::String, optional) \
    F(2, note, wire::Struct<Note>, optional) \
    F(3, toAddresses, wire::List<wire::String>, optional) \
    F(4, ccAddresses, wire::List<wire::String>, optional) \
    F(5, subject, wire::String, optional) \
    F(6, message, wire::String, optional)

#define JUMA_FIELDS_SupportTicket(F) \
    F(1, applicationVersion, wire::String, optional) \
    F(2, contactEmail, wire::String, optional) \
    F(3, osInfo, wire::String, optional) \
    F(4, deviceInfo, wire::String, optional) \
    F(5, carrierInfo, wire::String, optional) \
    F(6, connectionInfo, wire::String, optional) \
    F(7, logFile, wire::Struct<Data>, optional) \
    F(8, subject, wire::String, optional) \
    F(9, issueDescription, wire::String, optional)

#define JUMA_FIELDS_Ad(F) \
    F(1, id, wire::I32, optional) \
    F(2, width, wire::I16, optional) \
    F(3, height, wire::I16, optional) \
    F(4, advertiserName, wire::String, optional) \
    F(5, imageUrl, wire::String, optional) \
    F(6, destinationUrl, wire::String, optional) \
    F(7, displaySeconds, wire::I16, optional) \
    F(8, score, wire::Double, optional) \
    F(9, image, wire::Binary, optional) \
    F(10, imageMime, wire::String, optional) \
    F(11, html, wire::String, optional) \
    F(12, displayFrequency, wire::Double, optional) \
    F(13, openInStore, wire::Bool, optional)

#define JUMA_FIELDS_AdImpressions(F) \
    F(1, adId, wire::I32, required) \
    F(2, impressionCount, wire::I32, required) \
    F(3, impressionTime, wire::I32, required)

#define JUMA_FIELDS_AdParameters(F) \
    F(2, clientLanguage, wire::String, optional) \
    F(4, impressions, wire::List<wire::Struct<AdImpressions>>, optional) \
    F(5, supportHtml, wire::Bool, optional) \
    F(6, clientProperties, wire::StringMap, optional)

#define JUMA_SEARCH_RECORDS(X) \
    X(SearchSuggestion, JUMA_FIELDS_SearchSuggestion) \
    X(SearchSuggestionQuery, JUMA_FIELDS_SearchSuggestionQuery) \
    X(SearchSuggestionResultSpec, JUMA_FIELDS_SearchSuggestionResultSpec) \
    X(SearchSuggestionResult, JUMA_FIELDS_SearchSuggestionResult) \
    X(RelatedQuery, JUMA_FIELDS_RelatedQuery) \
    X(RelatedResultSpec, JUMA_FIELDS_RelatedResultSpec) \
    X(RelatedResult, JUMA_FIELDS_RelatedResult) \
    X(NoteEmailParameters, JUMA_FIELDS_NoteEmailParameters) \
    X(SupportTicket, JUMA_FIELDS_SupportTicket) \
    X(Ad, JUMA_FIELDS_Ad) \
    X(AdImpressions, JUMA_FIELDS_AdImpressions) \
    X(AdParameters, JUMA_FIELDS_AdParameters)

JUMA_SEARCH_RECORDS(JUMA_DECLARE_RECORD)

} // namespace jandrove::juma
