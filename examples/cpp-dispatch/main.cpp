// A host that calls nuvari1 late-bound, as a scripting host does: it knows only the names of the
// member and of its parameters. GetIDsOfNames turns them into the member's dispatch identifier
// and the parameters' indexes, and Invoke passes every argument by name, in any order: inputs by
// value (the dispatcher converts them into the declared type), outputs by reference to the
// host's own variables.
#include <nuvari/component/activation.h>
#include <nuvari/component/error_info.h>
#include <nuvari/component/interfaces.h>
#include <nuvari/component/ptr.h>
#include <nuvari/component/text.h>
#include <nuvari/component/variant.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using component::Variant;

std::string Utf8(std::u16string_view text) { return component::Utf8FromUtf16(text); }

// Named arguments of one call. The variants made by value own their texts, so they are cleared
// when the call is done; the by-reference ones only point at the host's variables.
class NamedArgs {
 public:
  NamedArgs() = default;
  NamedArgs(const NamedArgs&) = delete;
  NamedArgs& operator=(const NamedArgs&) = delete;
  ~NamedArgs() {
    for (Variant& v : values_) component::VariantClear(v);
  }
  void Add(const char16_t* name, Variant value) {
    names_.push_back(name);
    values_.push_back(value);
  }
  const std::vector<const char16_t*>& names() const { return names_; }
  std::vector<Variant>& values() { return values_; }

 private:
  std::vector<const char16_t*> names_;
  std::vector<Variant> values_;
};

// Calls `member` with `args` by name. On failure prints why and returns the code.
component::HResult CallByName(component::Dispatch& object, const char16_t* member,
                              NamedArgs& args) {
  // names[0] is the member, names[1..] its parameters; ids[0] is the member's dispatch
  // identifier and ids[1..] the parameters' indexes, the named identifiers Invoke takes.
  std::vector<const char16_t*> names{member};
  names.insert(names.end(), args.names().begin(), args.names().end());
  std::vector<std::int32_t> ids(names.size(), component::kDispIdUnknown);
  component::HResult hr =
      object.GetIDsOfNames(names.data(), static_cast<std::uint32_t>(names.size()), ids.data());
  if (component::Failed(hr)) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (ids[i] == component::kDispIdUnknown) {
        std::printf("%s: unknown name %s (code 0x%08X)\n", Utf8(member).c_str(),
                    Utf8(names[i]).c_str(), static_cast<unsigned>(hr));
      }
    }
    return hr;
  }

  component::DispatchParams params;
  params.args = args.values().data();
  params.named_ids = ids.data() + 1;  // args.values()[k] is the parameter ids[k + 1]
  params.arg_count = static_cast<std::uint32_t>(args.values().size());
  params.named_count = params.arg_count;
  Variant result;
  component::ExceptionInfo exception;
  std::uint32_t arg_error = 0;
  hr = object.Invoke(ids[0], component::kInvokeMethod, &params, &result, &exception, &arg_error);
  component::VariantClear(result);
  if (hr == component::kExceptionOccurred) {
    // The member itself failed: its code and description come in the exception record.
    std::printf("%s failed: code 0x%08X: %s\n", Utf8(member).c_str(),
                static_cast<unsigned>(exception.code),
                Utf8(component::TextView(exception.description)).c_str());
    component::ClearExceptionInfo(exception);
  } else if (component::Failed(hr)) {
    // The dispatcher refused the call; arg_error names the argument when one is at fault.
    std::printf("%s refused: code 0x%08X (argument %s)\n", Utf8(member).c_str(),
                static_cast<unsigned>(hr),
                arg_error < args.names().size() ? Utf8(args.names()[arg_error]).c_str() : "-");
  }
  return hr;
}

struct SunTexts {
  component::Text true_longitude, true_ra, true_dec, apparent_longitude, apparent_ra, apparent_dec,
      diameter, sunrise, sunset, azimuth_rising, azimuth_setting, morning_twilight,
      evening_twilight;
  double distance = 0;
};

// CalcSun by name; the inputs are given in an order of our own, not the declared one.
component::HResult SunByName(component::Dispatch& object, std::u16string_view date, SunTexts& out) {
  NamedArgs args;
  args.Add(u"Platz", component::VariantOfDouble(42.5));   // degrees, north positive
  args.Add(u"plonz", component::VariantOfDouble(89.03));  // degrees, west positive with "W"
  args.Add(u"PWE", component::VariantOfText(u"W"));
  args.Add(u"Ptz", component::VariantOfDouble(6));  // hours from local clock to Greenwich time
  args.Add(u"Pdate", component::VariantOfText(date));
  args.Add(u"Ptime", component::VariantOfText(u"12:00"));
  args.Add(u"PSTD", component::VariantOfText(u"S"));
  args.Add(u"userealtime", component::VariantOfText(u"N"));
  args.Add(u"edate", component::VariantOfBool(false));
  args.Add(u"Sunrise", component::VariantRef(out.sunrise.address()));
  args.Add(u"Sunset", component::VariantRef(out.sunset.address()));
  args.Add(u"AzimuthRising", component::VariantRef(out.azimuth_rising.address()));
  args.Add(u"AzimuthSetting", component::VariantRef(out.azimuth_setting.address()));
  args.Add(u"MorningTW", component::VariantRef(out.morning_twilight.address()));
  args.Add(u"EveningTW", component::VariantRef(out.evening_twilight.address()));
  args.Add(u"TrueLongitude", component::VariantRef(out.true_longitude.address()));
  args.Add(u"TrueDistance", component::VariantRef(&out.distance));
  args.Add(u"TrueRa", component::VariantRef(out.true_ra.address()));
  args.Add(u"TrueDec", component::VariantRef(out.true_dec.address()));
  args.Add(u"ApparentLongitude", component::VariantRef(out.apparent_longitude.address()));
  args.Add(u"ApparentRA", component::VariantRef(out.apparent_ra.address()));
  args.Add(u"ApparentDeclination", component::VariantRef(out.apparent_dec.address()));
  args.Add(u"AngDiameter", component::VariantRef(out.diameter.address()));
  return CallByName(object, u"CalcSun", args);
}

int Run() {
  component::Guid class_id;
  component::HResult hr = component::ClassIdFromProgId(u"nuvari2.nuvari1", &class_id);
  component::Ptr<component::Dispatch> object;
  if (component::Succeeded(hr)) {
    hr = component::CreateInstance(class_id, component::Dispatch::kIid, object.PutVoid());
  }
  if (component::Failed(hr)) {
    std::printf("cannot create nuvari2.nuvari1: %s\n",
                Utf8(component::TakeErrorInfo().description).c_str());
    return 1;
  }

  // The day number of 1997 December 23; member and parameter names match in any letter case.
  {
    double day_number = 0;
    NamedArgs args;
    args.Add(u"jyear", component::VariantOfInt16(1997));
    args.Add(u"jmonth", component::VariantOfInt16(12));
    args.Add(u"Jday", component::VariantOfDouble(23));
    args.Add(u"clearflag", component::VariantOfText(u"Y"));
    args.Add(u"DJD", component::VariantRef(&day_number));
    if (component::Failed(CallByName(*object.get(), u"calcjulian", args))) return 1;
    std::printf("day number of 1997-12-23: %.1f\n", day_number);
  }

  SunTexts sun;
  if (component::Failed(SunByName(*object.get(), u"12/23/1997", sun))) return 1;
  std::printf("Sun: right ascension %s, declination %s, distance %.5f au\n",
              Utf8(sun.apparent_ra.view()).c_str(), Utf8(sun.apparent_dec.view()).c_str(),
              sun.distance);
  std::printf("sunrise:%s (azimuth%s)\n", Utf8(sun.sunrise.view()).c_str(),
              Utf8(sun.azimuth_rising.view()).c_str());
  std::printf("sunset:%s (azimuth%s)\n", Utf8(sun.sunset.view()).c_str(),
              Utf8(sun.azimuth_setting.view()).c_str());

  // A failure of the member itself (a date it cannot read) and a refusal by the dispatcher (a
  // parameter name the member does not have).
  SunTexts refused;
  if (component::Succeeded(SunByName(*object.get(), u"1/5/1997", refused))) return 1;
  NamedArgs wrong;
  wrong.Add(u"degrees", component::VariantOfDouble(180));
  if (component::Succeeded(CallByName(*object.get(), u"CalcRadians", wrong))) return 1;
  return 0;
}

}  // namespace

int main() {
  const int status = Run();
  component::FreeUnusedLibraries();
  return status;
}
