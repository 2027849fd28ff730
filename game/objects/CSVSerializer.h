#pragma once
// Comma-separated tables into records. The first row names the columns; each further row becomes
// one record whose fields (its field list) are matched to the columns by name. A cell that does not
// convert, or a repeated column name, ends the read with a CsvError naming file, row and column.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace velmora {

class CsvError : public LoadError {
  public:
    using LoadError::LoadError;
};

class CSVSerializer {
  public:
    using Rows = std::vector<std::vector<std::string>>;

    // The tokeniser: rows end at CR or LF outside quotes; quoted cells may hold separators, line
    // breaks, "" or \" for a quote and \n for a line feed.
    static Rows ParseCSV(std::string_view text, char separator);

    template <class T>
    static std::vector<T> Deserialize(std::string_view text, const std::string& fileName = "<text>") {
        if (text.find('\0') != std::string_view::npos)
            throw CsvError(fileName + ": not a text table (it holds NUL bytes: another encoding?)");
        Rows rows = ParseCSV(text, ',');
        if (rows.empty()) throw CsvError(fileName + ": the table has no header row");
        auto header = BuildHeader(rows[0], fileName);
        CheckHeaderNamesAField(RecordFields<T>(), header, fileName);
        std::vector<T> out(rows.size() - 1);
        for (size_t r = 1; r < rows.size(); ++r)
            FillRecord(&out[r - 1], RecordFields<T>(), header, rows[r], fileName, r);
        return out;
    }

    template <class T>
    static T DeserializeIdValue(const Rows& rows, int id_col, int value_col,
                                const std::function<void(std::string_view)>& log = {},
                                const std::string& fileName = "<text>") {
        T out{};
        FillIdValue(&out, RecordFields<T>(), rows, id_col, value_col, log, fileName);
        return out;
    }
    template <class T>
    static T DeserializeIdValue(std::string_view text, int id_col, int value_col,
                                const std::function<void(std::string_view)>& log = {},
                                const std::string& fileName = "<text>") {
        return DeserializeIdValue<T>(ParseCSV(text, ','), id_col, value_col, log, fileName);
    }

    // The normalised form of a header cell: ASCII letters lower-cased, digits kept, the rest dropped.
    static std::string Normalize(std::string_view cell);

  private:
    static std::map<std::string, int> BuildHeader(const std::vector<std::string>& header,
                                                  const std::string& fileName);
    // A header that names none of the record's fields is not this table (wrong separator, another
    // encoding, random bytes): refused rather than read as a table of defaults.
    static void CheckHeaderNamesAField(const std::vector<FieldInfo>& fields,
                                       const std::map<std::string, int>& header, const std::string& fileName);
    static void FillRecord(void* record, const std::vector<FieldInfo>& fields,
                           const std::map<std::string, int>& header, const std::vector<std::string>& row,
                           const std::string& fileName, size_t rowIndex);
    static void FillIdValue(void* record, const std::vector<FieldInfo>& fields, const Rows& rows, int id_col,
                            int value_col, const std::function<void(std::string_view)>& log,
                            const std::string& fileName);
    static void SetValue(void* record, const FieldInfo& field, const std::string& cell,
                         const std::string& fileName, size_t row, size_t column);
};

}  // namespace velmora
