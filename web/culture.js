// The browser side of the culture room (src/platform/text/Culture_web.cpp): what the page's own
// Intl knows about a culture's numbers and dates, and the Unicode classes of characters that the
// lenient readers need. Linked with --js-library. Every text crosses as UTF-8: a function that
// gives text writes at most `size` bytes (with the terminating zero) to `buf` and returns the
// length the whole text needs, so a caller with too small a buffer asks again with a bigger one.

mergeInto(LibraryManager.library, {
  $SpCulture: {
    // Formatters and descriptions by culture tag: a culture is described once, and formatters
    // are costly to make but cheap to use.
    cache: {},

    give: function (text, buf, size) {
      stringToUTF8(text, buf, size);
      return lengthBytesUTF8(text);
    },

    // The tag in its canonical form when the browser has data for it, else null. A tag that is
    // not well formed throws in getCanonicalLocales; a well-formed one of an unknown language
    // ("xx-YY") has no supported locale.
    canonical: function (tag) {
      var list;
      try {
        list = Intl.getCanonicalLocales(tag.replace(/_/g, '-'));
      } catch (e) {
        return null;
      }
      if (list.length !== 1) return null;
      if (Intl.NumberFormat.supportedLocalesOf(list).length !== 1) return null;
      if (Intl.DateTimeFormat.supportedLocalesOf(list).length !== 1) return null;
      // A tag whose extensions the formatters refuse is no culture either.
      try {
        SpCulture.description(list[0]);
      } catch (e) {
        return null;
      }
      return list[0];
    },

    formatter: function (tag, kind) {
      var key = tag + ' ' + kind;
      var f = SpCulture.cache[key];
      if (f) return f;
      var latn = 'latn';
      switch (kind) {
        case 'grouped':  // integer digits with the culture's grouping, for the symbols
          f = new Intl.NumberFormat(tag, {numberingSystem: latn, useGrouping: true, maximumFractionDigits: 1});
          break;
        case 'f2':  // two fixed decimals, no grouping, halves away from zero
          f = new Intl.NumberFormat(tag, {numberingSystem: latn, useGrouping: false, minimumFractionDigits: 2,
                                          maximumFractionDigits: 2});
          break;
        case 'calendarDate':  // year, month and day in the culture's own calendar
          f = new Intl.DateTimeFormat(tag, {numberingSystem: latn, timeZone: 'UTC', year: 'numeric',
                                            month: 'numeric', day: 'numeric'});
          break;
        case 'general':  // short date, time with seconds
          f = new Intl.DateTimeFormat(tag, {numberingSystem: latn, timeZone: 'UTC', dateStyle: 'short',
                                            timeStyle: 'medium'});
          break;
      }
      SpCulture.cache[key] = f;
      return f;
    },

    // A JavaScript date for whole days since 1970-01-01 plus milliseconds, valid for the years
    // 1..99 too (Date.UTC reads those as 1900..1999).
    dateOf: function (ms) {
      var d = new Date(0);
      d.setTime(ms);
      return d;
    },

    // Case-insensitive comparison form: upper then lower case folds "ß" to "ss" and the like.
    fold: function (s) {
      return s.toUpperCase().toLowerCase();
    },

    // For the date reader: digits of any script as ASCII digits, words in comparison form
    // (folded whole, as the names they are compared with are), every other character a space.
    readingForm: function (s) {
      var out = '', word = '';
      for (var c of s) {
        if (/\p{Alphabetic}/u.test(c)) {
          word += c;
          continue;
        }
        out += SpCulture.fold(word);
        word = '';
        out += /\p{Nd}/u.test(c) ? String(SpCulture.digitValue(c)) : ' ';
      }
      return out + SpCulture.fold(word);
    },

    // The value 0..9 of a decimal digit of any script: digits come in runs of ten from zero.
    digitValue: function (c) {
      var cp = c.codePointAt(0);
      var start = cp;
      while (/\p{Nd}/u.test(String.fromCodePoint(start - 1))) --start;
      return (cp - start) % 10;
    },

    // The literal text between the first of the fields `types` and the next field; bidi marks
    // are no part of it.
    separatorAfter: function (parts, types, fallback) {
      for (var i = 0; i < parts.length; ++i) {
        if (types.indexOf(parts[i].type) < 0) continue;
        var sep = '';
        for (var j = i + 1; j < parts.length && parts[j].type === 'literal'; ++j) sep += parts[j].value;
        sep = sep.replace(/[\u200E\u200F\u061C]/g, '');
        return sep === '' ? fallback : sep;
      }
      return fallback;
    },

    // describe() as the bridge hands it over, made once a culture.
    description: function (tag) {
      var key = tag + ' description';
      var text = SpCulture.cache[key];
      if (text !== undefined) return text;
      var d = SpCulture.describe(tag);
      var lines = [];
      Object.keys(d).forEach(function (k) {
        var v = d[k];
        if (k === 'months') {
          v.forEach(function (names, i) { lines.push('month' + (i + 1) + '=' + names.join('\u001F')); });
        } else {
          lines.push(k + '=' + (Array.isArray(v) ? v.join('\u001F') : v));
        }
      });
      text = lines.join('\n');
      SpCulture.cache[key] = text;
      return text;
    },

    calendarName: function (intlName) {
      // Intl speaks BCP 47 calendar keys; the desktop reports ICU's names.
      var icu = {gregory: 'gregorian', ethioaa: 'ethiopic-amete-alem', islamicc: 'islamic-civil'};
      return icu[intlName] || intlName;
    },

    describe: function (tag) {
      var nf = SpCulture.formatter(tag, 'grouped');
      var out = {name: tag};
      var parts = nf.formatToParts(-1234567890.5);
      var integers = [];
      var beforeNumber = '', afterNumber = '', seenNumber = false;
      parts.forEach(function (p) {
        if (p.type === 'integer') {
          integers.push(p.value.length);
          seenNumber = true;
        } else if (p.type === 'group') {
          if (out.group === undefined) out.group = p.value;
        } else if (p.type === 'decimal') {
          out.decimal = p.value;
        } else if (p.type !== 'fraction') {
          if (seenNumber) afterNumber += p.value; else beforeNumber += p.value;
        }
      });
      // Everything in front of the digits of a negative number, bidi marks included, is the
      // minus sign as the culture writes it.
      out.minus = beforeNumber;
      out.negativeSuffix = afterNumber;
      out.primaryGroup = integers.length > 1 ? integers[integers.length - 1] : 0;
      out.secondaryGroup = integers.length > 2 ? integers[integers.length - 2] : out.primaryGroup;
      var scientific = new Intl.NumberFormat(tag, {numberingSystem: 'latn', notation: 'scientific'});
      out.exponent = scientific.formatToParts(12345).filter(function (p) {
        return p.type === 'exponentSeparator';
      }).map(function (p) { return p.value; }).join('') || 'E';
      out.nan = nf.formatToParts(NaN).map(function (p) { return p.value; }).join('');
      out.infinity = nf.formatToParts(Infinity).filter(function (p) { return p.type === 'infinity'; })
                         .map(function (p) { return p.value; }).join('');

      var sample = new Date(Date.UTC(2026, 11, 22, 21, 5, 9));
      var shortDate = new Intl.DateTimeFormat(tag, {timeZone: 'UTC', dateStyle: 'short'}).formatToParts(sample);
      out.dateSeparator = SpCulture.separatorAfter(shortDate, ['year', 'relatedYear', 'month', 'day', 'era'], '/');
      var first = {};
      shortDate.forEach(function (p, i) {
        if (first[p.type] === undefined) first[p.type] = i;
      });
      var y = first.year !== undefined ? first.year : first.relatedYear;
      var m = first.month, d = first.day;
      if (y !== undefined && (m === undefined || y < m) && (d === undefined || y < d)) out.order = 'YMD';
      else if (m !== undefined && d !== undefined && m < d) out.order = 'MDY';
      else out.order = 'DMY';
      var shortTime = new Intl.DateTimeFormat(tag, {timeZone: 'UTC', timeStyle: 'short'}).formatToParts(sample);
      out.timeSeparator = SpCulture.separatorAfter(shortTime, ['hour'], ':');
      out.calendar = SpCulture.calendarName(new Intl.DateTimeFormat(tag).resolvedOptions().calendar);

      // The morning and afternoon markers, and the month names (wide and abbreviated, in a date
      // and standing alone), in comparison form, for the lenient date reader. Months are
      // numbered in the culture's calendar, so days a week apart through a year find all twelve.
      var hours = new Intl.DateTimeFormat(tag, {timeZone: 'UTC', hour: 'numeric', hourCycle: 'h12'});
      var period = function (hour) {
        return hours.formatToParts(new Date(Date.UTC(2026, 0, 1, hour))).filter(function (p) {
          return p.type === 'dayPeriod';
        }).map(function (p) { return SpCulture.fold(p.value); });
      };
      out.am = period(9);
      out.pm = period(21);
      // The general form may name the part of the day its own way ("晚上" for the evening in
      // Taiwan) and carry words of its own ("klo" before the time in Finnish): its reader takes
      // them, so that it reads back what it wrote.
      var general = SpCulture.formatter(tag, 'general');
      out.generalWords = [];
      for (var hour = 0; hour < 24; ++hour) {
        general.formatToParts(new Date(Date.UTC(2026, 11, 22, hour, 5, 9))).forEach(function (p) {
          var words = SpCulture.readingForm(p.value).split(/[ 0-9]+/).filter(function (w) { return w !== ''; });
          var list = null;
          if (p.type === 'literal') list = out.generalWords;
          // A marker of two words ("p. m.") is no single word of the reader's.
          else if (p.type === 'dayPeriod' && words.length === 1) list = hour < 12 ? out.am : out.pm;
          if (list) words.forEach(function (w) {
            if (list.indexOf(w) < 0) list.push(w);
          });
        });
      }
      var numeric = SpCulture.formatter(tag, 'calendarDate');
      var forms = [{month: 'long', day: 'numeric'}, {month: 'short', day: 'numeric'}, {month: 'long'},
                   {month: 'short'}].map(function (o) {
        o.timeZone = 'UTC';
        return new Intl.DateTimeFormat(tag, o);
      });
      out.months = [];
      for (var k = 0; k < 12; ++k) out.months.push([]);
      for (var day = 0; day < 400; day += 7) {
        var when = new Date(Date.UTC(2026, 0, 1 + day));
        var number = numeric.formatToParts(when).filter(function (p) { return p.type === 'month'; });
        var index = number.length ? parseInt(number[0].value, 10) - 1 : -1;
        if (!(index >= 0 && index < 12)) continue;
        forms.forEach(function (f) {
          f.formatToParts(when).forEach(function (p) {
            if (p.type !== 'month') return;
            var name = SpCulture.fold(p.value.replace(/\.+$/, ''));
            if (name !== '' && out.months[index].indexOf(name) < 0) out.months[index].push(name);
          });
        });
      }
      return out;
    },
  },

  // The canonical tag of a culture the browser knows, or -1.
  sp_culture_canonical_tag__deps: ['$SpCulture'],
  sp_culture_canonical_tag: function (tag, buf, size) {
    var c = SpCulture.canonical(UTF8ToString(tag));
    return c === null ? -1 : SpCulture.give(c, buf, size);
  },

  // A culture's symbols and date facts as "key=value" lines; lists are separated by U+001F.
  sp_culture_describe__deps: ['$SpCulture'],
  sp_culture_describe: function (tag, buf, size) {
    try {
      return SpCulture.give(SpCulture.description(UTF8ToString(tag)), buf, size);
    } catch (e) {
      return -1;
    }
  },

  // Two fixed decimals, no grouping, ASCII digits.
  sp_culture_format_f2__deps: ['$SpCulture'],
  sp_culture_format_f2: function (tag, value, buf, size) {
    return SpCulture.give(SpCulture.formatter(UTF8ToString(tag), 'f2').format(value), buf, size);
  },

  // The culture's general date-and-time form of a UTC moment given in milliseconds.
  sp_culture_format_general__deps: ['$SpCulture'],
  sp_culture_format_general: function (tag, ms, buf, size) {
    var f = SpCulture.formatter(UTF8ToString(tag), 'general');
    return SpCulture.give(f.format(SpCulture.dateOf(ms)), buf, size);
  },

  // Year, month and day of a UTC moment in the culture's calendar, into three ints at `out`;
  // 0 when the calendar has no plain year (the Chinese calendar's cycles).
  sp_culture_calendar_date__deps: ['$SpCulture'],
  sp_culture_calendar_date: function (tag, ms, out) {
    var parts = SpCulture.formatter(UTF8ToString(tag), 'calendarDate').formatToParts(SpCulture.dateOf(ms));
    var v = {};
    parts.forEach(function (p) {
      // Years before a calendar's epoch carry a bidi mark and a minus sign of their own.
      var text = p.value.replace(/[\u200E\u200F\u061C]/g, '').replace(/^[\u2212\u2012\u2013]/, '-');
      if (p.type === 'year' || p.type === 'month' || p.type === 'day') v[p.type] = parseInt(text, 10);
    });
    if (!(isFinite(v.year) && v.month >= 1 && v.day >= 1)) return 0;
    HEAP32[out >> 2] = v.year;
    HEAP32[(out >> 2) + 1] = v.month;
    HEAP32[(out >> 2) + 2] = v.day;
    return 1;
  },

  // The text with every decimal digit of any script as its ASCII digit (mode 0); or, for the
  // date reader (mode 1), digits as ASCII, letters in comparison form and every other
  // character a space; or only the comparison form (mode 2).
  sp_culture_fold__deps: ['$SpCulture'],
  sp_culture_fold: function (text, mode, buf, size) {
    var s = UTF8ToString(text);
    var out;
    if (mode === 1) {
      out = SpCulture.readingForm(s);
    } else if (mode === 2) {
      out = SpCulture.fold(s);
    } else {
      out = s.replace(/\p{Nd}/gu, function (c) { return String(SpCulture.digitValue(c)); });
    }
    return SpCulture.give(out, buf, size);
  },

  // The browser's first preferred language tag ("ja-JP"), or "" where there is no browser.
  sp_browser_language__deps: ['$SpCulture'],
  sp_browser_language: function (buf, size) {
    var tag = '';
    if (typeof navigator !== 'undefined') {
      if (navigator.languages && navigator.languages.length) tag = navigator.languages[0];
      else if (navigator.language) tag = navigator.language;
    }
    return SpCulture.give(String(tag || ''), buf, size);
  },
});
