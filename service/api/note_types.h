#pragma once

// Notes, their resources and attribute records.
// Field lists: see record.h.

#include "service/api/record.h"

namespace jandrove::juma {

#define JUMA_FIELDS_Data(F) \
    F(1, bodyHash, wire::Binary, optional) \
    F(2, size, wire::I32, optional) \
    F(3, body, wire::Binary, optional)

#define JUMA_FIELDS_LazyMap(F) \
    F(1, keysOnly, wire::Set<wire::String>, optional) \
    F(2, fullMap, wire::StringMap, optional)

#define JUMA_FIELDS_ResourceAttributes(F) \
    F(1, sourceURL, wire::String, optional) \
    F(2, timestamp, wire::I64, optional) \
    F(3, latitude, wire::Double, optional) \
    F(4, longitude, wire::Double, optional) \
    F(5, altitude, wire::Double, optional) \
    F(6, cameraMake, wire::String, optional) \
    F(7, cameraModel, wire::String, optional) \
    F(8, clientWillIndex, wire::Bool, optional) \
    F(9, recoType, wire::String, optional) \
    F(10, fileName, wire::String, optional) \
    F(11, attachment, wire::Bool, optional) \
    F(12, applicationData, wire::Struct<LazyMap>, optional)

#define JUMA_FIELDS_Resource(F) \
    F(1, guid, wire::String, optional) \
    F(2, noteGuid, wire::String, optional) \
    F(3, data, wire::Struct<Data>, optional) \
    F(4, mime, wire::String, optional) \
    F(5, width, wire::I16, optional) \
    F(6, height, wire::I16, optional) \
    F(7, duration, wire::I16, optional) \
    F(8, active, wire::Bool, optional) \
    F(9, recognition, wire::Struct<Data>, optional) \
    F(11, attributes, wire::Struct<ResourceAttributes>, optional) \
    F(12, updateSequenceNum, wire::I32, optional) \
    F(13, alternateData, wire::Struct<Data>, optional)

#define JUMA_FIELDS_NoteAttributes(F) \
    F(1, subjectDate, wire::I64, optional) \
    F(10, latitude, wire::Double, optional) \
    F(11, longitude, wire::Double, optional) \
    F(12, altitude, wire::Double, optional) \
    F(13, author, wire::String, optional) \
    F(14, source, wire::String, optional) \
    F(15, sourceURL, wire::String, optional) \
    F(16, sourceApplication, wire::String, optional) \
    F(17, shareDate, wire::I64, optional) \
    F(18, pinProminence, wire::I64, optional) \
    F(19, reminderDoneTime, wire::I64, optional) \
    F(20, reminderTime, wire::I64, optional) \
    F(21, placeName, wire::String, optional) \
    F(22, contentClass, wire::String, optional) \
    F(23, applicationData, wire::Struct<LazyMap>, optional) \
    F(24, lastEditedBy, wire::String, optional) \
    F(26, classifications, wire::StringMap, optional)

#define JUMA_FIELDS_Note(F) \
    F(1, guid, wire::String, optional) \
    F(2, title, wire::String, optional) \
    F(3, content, wire::String, optional) \
    F(4, contentHash, wire::Binary, optional) \
    F(5, contentLength, wire::I32, optional) \
    F(6, created, wire::I64, optional) \
    F(7, updated, wire::I64, optional) \
    F(8, deleted, wire::I64, optional) \
    F(9, active, wire::Bool, optional) \
    F(10, updateSequenceNum, wire::I32, optional) \
    F(11, notebookGuid, wire::String, optional) \
    F(12, tagGuids, wire::List<wire::String>, optional) \
    F(13, resources, wire::List<wire::Struct<Resource>>, optional) \
    F(14, attributes, wire::Struct<NoteAttributes>, optional) \
    F(15, tagNames, wire::List<wire::String>, optional)

#define JUMA_NOTE_RECORDS(X) \
    X(Data, JUMA_FIELDS_Data) \
    X(LazyMap, JUMA_FIELDS_LazyMap) \
    X(ResourceAttributes, JUMA_FIELDS_ResourceAttributes) \
    X(Resource, JUMA_FIELDS_Resource) \
    X(NoteAttributes, JUMA_FIELDS_NoteAttributes) \
    X(Note, JUMA_FIELDS_Note)

JUMA_NOTE_RECORDS(JUMA_DECLARE_RECORD)

} // namespace jandrove::juma
