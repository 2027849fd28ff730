/*
 * Splits table text into rows of cells, then fills records from them through their field lists. A
 * table with one record per row goes through BuildHeader, CheckHeaderNamesAField and FillRecord; a
 * table that spreads one record over many rows, a field name and a value in each, goes through
 * FillIdValue. Both ways end in SetValue, which converts a single cell and adds its place to any
 * conversion error.
 */
#include "game/objects/CSVSerializer.h"

#include <cctype>

namespace velmora {

// Reads the text one character at a time, with `inQuotes` as the only mode. The line a,"b,c",d
// gives the three cells a, then b,c and then d. A CR LF pair ends the row at the CR; the LF then
// finds nothing collected and adds no row.
CSVSerializer::Rows CSVSerializer::ParseCSV(std::string_view text, char sep) {
    Rows rows;
    std::vector<std::string> fields;
    std::string cur;
    bool inQuotes = false;
    auto endRow = [&] {
        // An empty last field before the end of a line is dropped, so a blank line makes no row.
        if (!cur.empty()) fields.push_back(std::move(cur));
        // A moved-from string or vector has no guaranteed content, so both are cleared before they
        // collect again.
        cur.clear();
        if (!fields.empty()) rows.push_back(std::move(fields));
        fields.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // At the last character `next` is NUL, so a quote there counts as a closing one.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (inQuotes) {
            if (c == '"') {
                if (next == '"') {
                    cur += '"';
                    ++i;
                } else {
                    // The closing quote ends the field at once; a separator right after is consumed.
                    inQuotes = false;
                    // Pushed even when empty: a quoted empty cell at the end of a line is kept,
                    // whereas an unquoted one is dropped by endRow.
                    fields.push_back(std::move(cur));
                    cur.clear();
                    if (next == sep) ++i;
                }
            } else if (c == '\\' && next == '"') {
                cur += '"';
                ++i;
            } else if (c == '\\' && next == 'n') {
                cur += '\n';
                ++i;
            } else {
                cur += c;
            }
        } else if (c == sep) {
            fields.push_back(std::move(cur));
            cur.clear();
        } else if (c == '\r' || c == '\n') {
            endRow();
        } else if (c == '"') {
            inQuotes = true;  // also in the middle of a field: the rest of it is read quoted
        } else {
            cur += c;
        }
    }
    // Stores the last row when the text does not end in a line break.
    endRow();
    return rows;
}

std::string CSVSerializer::Normalize(std::string_view cell) {
    std::string out;
    // Taken as unsigned because isalpha and isdigit are undefined for negative values; the limit
    // of 128 drops the bytes of non-ASCII characters. "Max HP_2" becomes "maxhp2".
    for (unsigned char c : cell) {
        if (c < 128 && std::isalpha(c))
            out += static_cast<char>(std::tolower(c));
        else if (c < 128 && std::isdigit(c))
            out += static_cast<char>(c);
    }
    return out;
}

// Enters each column under its exact name and, if that key is still free, under its normalised
// form too. The header "Max HP", "Speed" gives "Max HP" and "maxhp" for column 0, "Speed" and
// "speed" for column 1.
std::map<std::string, int> CSVSerializer::BuildHeader(const std::vector<std::string>& header,
                                                      const std::string& fileName) {
    std::map<std::string, int> table;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string& cell = header[i];
        if (table.count(cell))
            throw CsvError(fileName + ": row 1, column " + std::to_string(i + 1) + ": the column name \"" +
                           cell + "\" is given twice");
        table[cell] = static_cast<int>(i);
        std::string norm = Normalize(cell);
        if (!table.count(norm)) table[norm] = static_cast<int>(i);
    }
    return table;
}

void CSVSerializer::CheckHeaderNamesAField(const std::vector<FieldInfo>& fields,
                                           const std::map<std::string, int>& header,
                                           const std::string& fileName) {
    if (fields.empty()) return;
    // One match is enough: FillRecord leaves a field at its default when the header has no column
    // for it.
    for (auto& f : fields)
        if (header.count(f.name)) return;
    throw CsvError(fileName + ": row 1: the header names none of the table's columns (" +
                   fields.front().name + ", ...)");
}

void CSVSerializer::SetValue(void* record, const FieldInfo& field, const std::string& cell,
                             const std::string& fileName, size_t row, size_t column) {
    if (cell.empty()) return;  // an empty cell keeps the field's default
    // Indexes count from 0 and messages from 1, so row 4, column 2 is reported as row 5, column 3.
    // Rows are parsed rows, not text lines: blank lines are not counted, and a quoted line break
    // does not start a new one.
    auto where = [&] {
        return fileName + ": row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
               " (" + field.name + ")";
    };
    if (!field.fromText) throw CsvError(where() + ": this field cannot be read from a table");
    try {
        field.fromText(record, cell);
    } catch (const ConversionError& e) {
        throw CsvError(where() + ": " + e.what());
    }
}

void CSVSerializer::FillRecord(void* record, const std::vector<FieldInfo>& fields,
                               const std::map<std::string, int>& header, const std::vector<std::string>& row,
                               const std::string& fileName, size_t rowIndex) {
    for (auto& f : fields) {
        auto it = header.find(f.name);
        if (it == header.end()) continue;
        size_t col = static_cast<size_t>(it->second);
        // A row may be shorter than the header; the fields of its missing cells keep their
        // defaults.
        if (col >= row.size()) continue;
        SetValue(record, f, row[col], fileName, rowIndex, col);
    }
}

void CSVSerializer::FillIdValue(void* record, const std::vector<FieldInfo>& fields, const Rows& rows,
                                int id_col, int value_col, const std::function<void(std::string_view)>& log,
                                const std::string& fileName) {
    std::map<std::string, size_t> keys;
    // Row 0 is taken as the header and skipped. Trailing spaces are cut from each key, and when a
    // key comes twice the later row wins.
    for (size_t r = 1; r < rows.size(); ++r) {
        if (id_col < 0 || static_cast<size_t>(id_col) >= rows[r].size()) continue;
        std::string key = rows[r][id_col];
        if (key.empty()) continue;
        while (!key.empty() && key.back() == ' ') key.pop_back();
        keys[key] = r;
    }
    for (auto& f : fields) {
        auto it = keys.find(f.name);
        if (it == keys.end()) {
            // A field without a row is only logged and keeps its default; it does not end the
            // read.
            if (log) log("Miss " + f.name);
            continue;
        }
        const auto& row = rows[it->second];
        if (value_col >= 0 && static_cast<size_t>(value_col) < row.size())
            SetValue(record, f, row[value_col], fileName, it->second, static_cast<size_t>(value_col));
    }
}

}  // namespace velmora
