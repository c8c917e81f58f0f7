#pragma once
// What a record or component header needs to declare its serialised fields:
//
//   struct LockRecord {
//       std::string m_id;
//       LockType m_type = LockType::NONE;
//       static void DescribeFields(engine::FieldList<LockRecord>& out_fields);
//   };
//
// The source defines DescribeFields, and every reader or writer of records, with the codec of
// "engine/serial/Fields.h"; headers stay free of it and of the JSON library.

namespace engine {

template <class T> class FieldList;

} // namespace engine
