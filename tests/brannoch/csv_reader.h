// The reports' CSV read as a spreadsheet or a script reads it: fields as RFC 4180 has
// them (in quotes where they hold a comma, a quote or a line end, a quote doubled
// inside), and each row's cells keyed by the names in the header. Unlike a lenient
// reader, it says what is wrong instead of losing a cell: a column named twice, a row
// with more or fewer cells than the header, a stray quote.
#pragma once

#include <map>
#include <string>
#include <vector>

struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    std::string fault; // empty when the text is CSV as the header says
};

inline CsvTable readCsv(const std::string& text)
{
    CsvTable table;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t at = 0;
    const auto fail = [&](const std::string& why) {
        table.fault = why + " (at byte " + std::to_string(at) + ")";
        return table;
    };
    while (at < text.size()) {
        field.clear();
        if (text[at] == '"') {
            for (++at;; ++at) {
                if (at >= text.size()) {
                    return fail("a quoted field is not closed");
                }
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += text[at];
            }
        } else {
            for (; at < text.size() && text[at] != ',' && text[at] != '\n'; ++at) {
                if (text[at] == '"' || text[at] == '\r') {
                    return fail("a quote or a carriage return in a field without quotes");
                }
                field += text[at];
            }
        }
        record.push_back(field);
        if (at >= text.size()) {
            return fail("the last line has no line end");
        }
        if (text[at] == '\n') {
            records.push_back(record);
            record.clear();
        } else if (text[at] != ',') {
            return fail("a quoted field goes on after its closing quote");
        }
        ++at;
    }
    if (records.empty()) {
        return fail("no header");
    }
    table.header = records.front();
    std::map<std::string, int> named;
    for (const std::string& name : table.header) {
        if (++named[name] > 1) {
            return fail("the column '" + name + "' is named more than once");
        }
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != table.header.size()) {
            return fail("row " + std::to_string(r) + " has " + std::to_string(records[r].size()) +
                        " cells under " + std::to_string(table.header.size()) + " columns");
        }
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            row[table.header[c]] = records[r][c];
        }
        table.rows.push_back(row);
    }
    return table;
}
