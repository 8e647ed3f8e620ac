/*
 * Turns a logged byte string into text fit for display: the message is reworded first, then walked
 * from front to back one UTF-8 sequence at a time. A sequence that is whole and printable is
 * copied, and anything else costs one byte, written as an escape, so a broken byte never swallows
 * the text after it.
 */
#include "app/shell/log_text.hpp"

#include "core/diagnostics/first_error.hpp"

#include <QChar>
#include <cstddef>

namespace zar::zel {
namespace {

const std::string service_program = "Mobrel";
const std::string service_words = "the device-sharing service";

std::string with_service_named(std::string text)
{
    // The search resumes behind the inserted words, so they are never scanned again and the loop
    // ends whatever they contain.
    for (std::size_t at = text.find(service_program); at != std::string::npos;
         at = text.find(service_program, at + service_words.size()))
        text.replace(at, service_program.size(), service_words);
    return text;
}

// The length of the UTF-8 sequence that `lead` starts, or 0 for a byte that starts none.
std::size_t sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // A lead of 0xC3 gives 6 here, so two bytes; a stray continuation byte such as 0x80 passes
    // every test and yields 0.
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 0;
}

// The character at `at` when it is whole and printable; empty otherwise.
QString printable_at(const std::string& text, std::size_t at, std::size_t length)
{
    if (length == 0 || at + length > text.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return {};
    }
    const QString decoded = QString::fromUtf8(text.data() + at, static_cast<qsizetype>(length));
    // Characters beyond U+FFFF decode to two surrogates, which isPrint() rejects one by one, hence
    // the exception.
    for (const QChar c : decoded) {
        if (c == QChar::ReplacementCharacter || !(c.isPrint() || c.isSurrogate()))
            return {};
    }
    return decoded;
}

} // namespace

QString shown_log_text(const std::string& logged)
{
    const std::string text = with_service_named(core::readable_failure(logged));
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(static_cast<unsigned char>(text[at]));
        const QString character = printable_at(text, at, length);
        if (character.isEmpty()) {
            shown += QString("\\x%1").arg(static_cast<unsigned char>(text[at]), 2, 16, QChar('0'));
            ++at;
            continue;
        }
        shown += character;
        at += length;
    }
    return shown;
}

} // namespace zar::zel
